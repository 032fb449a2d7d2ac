// Ending the reading of the connections a server holds, so that it can stop
// without waiting for clients that keep a connection open and send nothing
// (or only part of a request): each worker would otherwise sit out its
// keep-alive or read timeout.
#pragma once

namespace sandbox {

// Shuts the receiving side of every TCP connection this process holds:
// waits for input on them end at once, as at the end of input, while
// answers being written still go out. Listening sockets are left alone.
void stopReadingConnections();

}  // namespace sandbox
