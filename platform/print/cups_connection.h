// A connection to the CUPS server that the user's settings name (CUPS_SERVER, client.conf).
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

namespace print {

struct CloseHttp {
  void operator()(http_t* http) const { httpClose(http); }
};
using CupsHttp = std::unique_ptr<http_t, CloseHttp>;

/// How long a connection attempt waits for a server before giving up, in milliseconds: an absent
/// server must not hold up a program that only wanted to list its printers.
constexpr int kCupsConnectTimeoutMs = 3000;

/// The server as the user's settings name it: "host:port", or the path of a local socket.
std::string cups_server_name();

/// Connects to the server. nullptr when that fails; `error` then says why ("cannot reach the CUPS
/// server at localhost:631: Connection refused").
CupsHttp connect_cups(std::string& error);

/// The server's message for the last request that failed on this thread, prefixed with `what`
/// ("cannot create the job on 'Office': The printer is not accepting jobs.").
std::string cups_failure(const std::string& what);

}  // namespace print
