// Streams: TStream and its file and memory kinds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "platform/vcl/types.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

/// A sequence of bytes with a position. Read/Write move as many bytes as they can and return the count;
/// ReadBuffer/WriteBuffer raise EReadError/EWriteError unless all bytes were moved.
class TStream {
 public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  /// Returns the new position; raises EStreamError for a position before the start.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t NewSize) = 0;

  /// Copies Count bytes from Source (all of it from its start when Count is 0); returns the count.
  std::int64_t CopyFrom(TStream& Source, std::int64_t Count);
};

// File modes: one access mode, optionally or-ed with one share mode.
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyNone = 0x0040;
constexpr std::uint16_t fmCreate = 0xFF00;

/// A stream over a file. The constructor raises EFOpenError (EFCreateError with fmCreate) when the file
/// cannot be opened. Share modes are kept with advisory locks between the library's own streams:
/// fmShareDenyWrite and fmShareExclusive refuse, and are refused by, a stream that writes.
class TFileStream : public TStream {
 public:
  TFileStream(const String& FileName, std::uint16_t Mode);
  ~TFileStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(std::int64_t NewSize) override;
  const String& FileName() const { return m_file_name; }

 private:
  String m_file_name;
  int m_fd = -1;
};

/// A stream over a growable block of memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(m_data.size()); }
  void SetSize(std::int64_t NewSize) override;

  void* Memory() { return m_data.data(); }
  void Clear();
  void LoadFromStream(TStream& Stream);
  void LoadFromFile(const String& FileName);
  void SaveToStream(TStream& Stream);
  void SaveToFile(const String& FileName);

 private:
  std::vector<std::uint8_t> m_data;
  std::int64_t m_position = 0;
};
