// The library's exception classes and file helpers.
#pragma once

#include <exception>
#include <string>

#include "platform/vcl/types.h"

/// Base of every exception the library raises. Message is the UTF-16 text shown to users; what()
/// gives it as UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(String message);
  const String& Message() const { return m_message; }
  const char* what() const noexcept override { return m_utf8.c_str(); }

 private:
  String m_message;
  std::string m_utf8;
};

class EStreamError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};
class EOutOfMemory : public Exception {
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
  using Exception::Exception;
};
class EConvertError : public Exception {
  using Exception::Exception;
};
class EComponentError : public Exception {
  using Exception::Exception;
};
class EListError : public Exception {
  using Exception::Exception;
};
class EClassNotFound : public Exception {
  using Exception::Exception;
};
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
class EPrinter : public Exception {
  using Exception::Exception;
};

/// True when the name (relative names from the current directory; symbolic links followed) is an
/// existing file that is not a directory.
bool FileExists(const String& FileName);

/// The name as a path of the host system (UTF-8).
std::string FileNameToHost(const String& FileName);

/// True when the strings are equal but for the case of the letters A to Z, as component names compare.
bool SameText(const String& S1, const String& S2);
