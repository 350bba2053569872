// A connection to the CUPS server that the user's settings name (CUPS_SERVER, client.conf).
#include "platform/print/cups_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace print {
namespace {

// Whether the server accepts a connection within the timeout, and if not why, as text. libcups keeps
// no useful errno of its own attempt, so the first attempt is this one; it costs a live server one
// more connection.
std::string unreachable_because(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  sockaddr_un local{};
  addrinfo local_info{};
  if (!host.empty() && host.front() == '/') {
    // The path must leave room for its terminating zero, which the copy below includes.
    if (host.size() >= sizeof local.sun_path) return std::strerror(ENAMETOOLONG);
    local.sun_family = AF_UNIX;
    std::memcpy(local.sun_path, host.c_str(), host.size() + 1);
    local_info.ai_family = AF_UNIX;
    local_info.ai_socktype = SOCK_STREAM;
    local_info.ai_addr = reinterpret_cast<sockaddr*>(&local);
    local_info.ai_addrlen = sizeof local;
  } else if (const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
             rc != 0) {
    return ::gai_strerror(rc);
  }
  int err = ECONNREFUSED;
  // For a socket path no lookup was made, so the loop runs once over local_info, whose ai_next is
  // null.
  for (const addrinfo* a = found != nullptr ? found : &local_info; a != nullptr; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      err = errno;
      continue;
    }
    err = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (err == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      // Each address gets the full timeout, so a host with several silent addresses can take a
      // multiple of it.
      err = ::poll(&p, 1, kCupsConnectTimeoutMs) == 1 ? 0 : ETIMEDOUT;
      socklen_t len = sizeof err;
      // A socket also becomes writable when its connection attempt failed; SO_ERROR tells the two
      // apart and leaves 0 in err on success.
      if (err == 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    }
    ::close(fd);
    // The first address that accepts settles it; if none does, the last one's error is reported.
    if (err == 0) break;
  }
  if (found != nullptr) ::freeaddrinfo(found);
  return err == 0 ? std::string() : std::strerror(err);
}

}  // namespace

std::string cups_server_name() {
  const std::string host = cupsServer();
  // A socket path has no port to append.
  if (!host.empty() && host.front() == '/') return host;
  return host + ":" + std::to_string(ippPort());
}

// Tries the server with a plain socket first and calls libcups only if that succeeded, so a dead
// server costs one wait. "no answer" is left for a server that accepted the first connection but
// not the one by libcups.
CupsHttp connect_cups(std::string& error) {
  const std::string why = unreachable_because(cupsServer(), ippPort());
  CupsHttp http;
  if (why.empty()) {
    http.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            kCupsConnectTimeoutMs, nullptr));
  }
  if (http) {
    error.clear();
    return http;
  }
  error = "cannot reach the CUPS server at " + cups_server_name() + ": " + (why.empty() ? "no answer" : why);
  return http;
}

CupsDest find_destination(http_t* http, const std::string& destination, std::string& error) {
  // "Office/draft" splits at 6 into queue "Office" and instance "draft". Without a slash,
  // substr(0, npos) keeps the whole name and the instance is passed as null.
  const std::size_t slash = destination.find('/');
  const std::string queue = destination.substr(0, slash);
  const std::string instance = slash == std::string::npos ? std::string() : destination.substr(slash + 1);
  CupsDest dest(cupsGetNamedDest(http, queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest) error = cups_failure("cannot find the CUPS destination '" + destination + "'");
  return dest;
}

// Call this before another CUPS request on the thread replaces the last error. When the library
// has no message, the generic text of the status code stands in.
std::string cups_failure(const std::string& what) {
  const char* message = cupsLastErrorString();
  return what + ": " + (message != nullptr && *message != '\0' ? message : ippErrorString(cupsLastError()));
}

}  // namespace print
