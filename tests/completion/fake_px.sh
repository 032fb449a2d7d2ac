#!/bin/sh
# Stands in for px in the completion tests: answers completion requests from a
# fixed table with px's own candidates, says on standard error which directive
# it chose (as px does), and appends the arguments of each request, one per
# line, each in brackets, to $FAKE_PX_LOG when that is set.
if [ -n "$FAKE_PX_LOG" ]; then
  printf '[%s]' "$@" >>"$FAKE_PX_LOG"
  echo >>"$FAKE_PX_LOG"
fi
request=$1
shift
tab=$(printf '\t')
directive=0
candidates() {
  case "$*" in
    "lo" | "help lo")
      printf 'login\tCreates a session with a Plexaro server.\n'
      printf 'logout\tFinishes the session with the Plexaro server.\n'
      directive=4 ;;
    "list")
      printf 'listInstallations\tLists the available installations for a server in Plexaro.\n'
      printf 'listJobPlans\tLists the available job plans in Plexaro.\n'
      printf 'listProjects\tLists the available projects in Plexaro.\n'
      printf 'listServers\tLists the available servers in Plexaro.\n'
      printf 'listTargets\tLists the available targets for a project in Plexaro.\n'
      directive=4 ;;
    "login --u")
      printf -- '--url\tURL used to connect to the Plexaro server.\n'
      printf -- '--username\tUsername used to connect to the Plexaro server.\n'
      directive=4 ;;
    "completion bash ")
      directive=4 ;;
    "logi")
      printf 'login\tCreates a session with a Plexaro server.\n'
      directive=4 ;;
    # The cases below have no counterpart in px; they exercise the other
    # directives.
    "login --url=h" | "login --url=http://lo")
      printf -- '--url=http://localhost:9090/\tThe local server\n'
      directive=6 ;;
    "pick-ext ")
      printf 'txt\n'
      directive=8 ;;
    "pick-dir ")
      directive=16 ;;
    "pick-in-sub ")
      printf 'sub\n'
      directive=16 ;;
    # Names listed twice, and names alike but for case.
    "listInstallations w")
      printf 'web01\tWeb server 1\nweb01\tWeb server 2\n'
      directive=4 ;;
    "listInstallations d")
      printf 'dup\tx;touch PWNED\ndup\tx;touch PWNED\n'
      directive=4 ;;
    "listInstallations x")
      printf 'Xa\tOne;touch PWNED\nxa\tTwo;touch PWNED\n'
      directive=4 ;;
    "fail")
      printf 'failure\tNot to be shown\n'
      directive=1 ;;
  esac
}
# The function sets the directive, so the directive line is written in the
# same subshell as the candidates.
out=$(candidates "$@"; echo ":$directive")
if [ "$request" = __completeNoDesc ]; then
  printf '%s\n' "$out" | sed "s/$tab.*//"
else
  printf '%s\n' "$out"
fi
echo "Completion ended with directive: $directive" >&2
