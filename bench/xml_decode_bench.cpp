// Decoding speed of a large server list: 100,000 servers in about 60 MB,
// decoded as px decodes it (the server feed on xml::Schema, here given the
// whole body by session::decodeServers). Prints the best of several runs in
// MB/s.
//
//   xml_decode_bench [records] [runs]

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/whole_documents.h"

namespace {

// About 600 bytes a record, with an unknown element to skip and some
// references and CDATA on the way.
std::string makeDocument(int records) {
  std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<servers>\n";
  body.reserve(static_cast<std::size_t>(records) * 620 + 100);
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    body += "<Server>\n";
    body += "<buildStore>/srv/builds/" + n + "</buildStore>\n";
    body += "<displayname>Machine number " + n + " &amp; co</displayname>\n";
    body += "<environmentProperties><id>" + n +
            "</id><key>JAVA_HOME</key>"
            "<value>/usr/lib/jvm/default</value></environmentProperties>\n";
    body += "<hostname>host" + n + ".example.test</hostname>\n";
    body += "<hostnames>host" + n + ".example.test</hostnames>\n";
    body += "<hostnames>alias" + n + ".example.test</hostnames>\n";
    body += "<optlock>" + std::to_string(i % 1000) + "</optlock>\n";
    body += "<pluginDataSet><id>" + std::to_string(i % 30000) +
            "</id><pluginData><![CDATA[<p n=\"x\"/>]]></pluginData></pluginDataSet>\n";
    body += "<product>Application Server</product>\n";
    body += "<serverEnabled>true</serverEnabled>\n";
    body += "<status><state>running</state></status>\n";
    body += "<version>10.4." + std::to_string(i % 50) + "</version>\n";
    body += "</Server>\n";
  }
  body += "</servers>\n";
  return body;
}

// CPU time of this thread: less disturbed than wall time on a busy machine.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string body = makeDocument(records);
  const double megabytes = static_cast<double>(body.size()) / 1e6;

  double bestWall = 1e30;
  double bestCpu = 1e30;
  for (int run = 0; run < runs; ++run) {
    session::Servers out;
    const double cpuStart = threadSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const base::Status status = session::decodeServers(body, out);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    const double cpu = threadSeconds() - cpuStart;
    if (status) {
      std::fprintf(stderr, "decode failed: %s\n", status->message.c_str());
      return 1;
    }
    if (out.server.size() != static_cast<std::size_t>(records) ||
        (records > 0 && (out.server.back().hostnames.size() != 2 || !out.server.back().pluginDataSet))) {
      std::fprintf(stderr, "decode gave a wrong result\n");
      return 1;
    }
    bestWall = std::min(bestWall, wall.count());
    bestCpu = std::min(bestCpu, cpu);
  }
  std::printf("xml decode: %d records, %.1f MB, best of %d runs: %.1f MB/s wall, %.1f MB/s cpu\n", records, megabytes,
              runs, megabytes / bestWall, megabytes / bestCpu);
  return 0;
}
