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

struct FreeDest {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using CupsDest = std::unique_ptr<cups_dest_t, FreeDest>;

struct FreeDestInfo {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using CupsDestInfo = std::unique_ptr<cups_dinfo_t, FreeDestInfo>;

/// How long a connection attempt waits for a server before giving up, in milliseconds: an absent
/// server must not hold up a program that only wanted to list its printers.
constexpr int kCupsConnectTimeoutMs = 3000;

/// The server as the user's settings name it: "host:port", or the path of a local socket.
std::string cups_server_name();

/// Connects to the server. nullptr when that fails; `error` then says why ("cannot reach the CUPS
/// server at localhost:631: Connection refused").
CupsHttp connect_cups(std::string& error);

/// The destination "queue" or "queue/instance" as the server describes it. nullptr when the server has
/// none of that name; `error` then says why.
CupsDest find_destination(http_t* http, const std::string& destination, std::string& error);

/// The server's message for the last request that failed on this thread, prefixed with `what`
/// ("cannot create the job on 'Office': The printer is not accepting jobs.").
std::string cups_failure(const std::string& what);

}  // namespace print
