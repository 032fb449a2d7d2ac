#include "support/px_runner.h"

namespace testsupport {

std::string pxBinary() { return PX_BINARY; }

ProcessResult runPx(const std::string& home, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& extraEnv) {
  std::vector<std::string> argv{pxBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessOptions options;
  options.env = baseEnvironment(home);
  for (const auto& [k, v] : extraEnv) options.env[k] = v;
  return runProcess(argv, options);
}

std::string loginFileFor(const std::string& host, const std::string& path, const std::string& token) {
  return "{\n\t\"url\": {\n\t\t\"Scheme\": \"http\",\n\t\t\"Opaque\": \"\",\n\t\t\"User\": null,\n"
         "\t\t\"Host\": \"" +
         host + "\",\n\t\t\"Path\": \"" + path +
         "\",\n"
         "\t\t\"RawPath\": \"\",\n\t\t\"ForceQuery\": false,\n\t\t\"RawQuery\": \"\",\n"
         "\t\t\"Fragment\": \"\",\n\t\t\"RawFragment\": \"\"\n\t},\n"
         "\t\"token\": \"" +
         token + "\",\n\t\"param1\": \"pxadmin\",\n\t\"param2\": \"\"\n}";
}

}  // namespace testsupport
