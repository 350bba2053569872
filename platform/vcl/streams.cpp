// TStream, TFileStream and TMemoryStream.
#include "platform/vcl/streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/kernel/unicode.h"

namespace {

// Moves bytes to and from files and memory blocks behind one interface. The derived streams supply
// Read, Write, Seek and SetSize, and the checked transfers and CopyFrom are built on those, so a
// short count from Read or Write becomes an exception in ReadBuffer or WriteBuffer. A file stream
// keeps its position in the descriptor, a memory stream in m_position. The memory stream's load
// and save functions open a temporary file stream, whose descriptor and lock last for that one
// call.
String errno_text(int err) { return kernel::to_utf16(std::strerror(err)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TStream

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  // A Count of 0 succeeds without calling Read, so Buffer may then be null. After a short read the
  // bytes that did arrive are consumed: with 4 left and 10 wanted, the position has moved by 4
  // when the exception is raised.
  if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError(u"Stream write error");
}

std::int64_t TStream::Size() {
  // The size is found by seeking to the end, so the old position is noted first and restored
  // afterwards.
  const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
  // Zero means the whole source: it is rewound, and Count becomes its size. Any other Count copies
  // from where the source stands.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  std::vector<std::uint8_t> buffer(64 * 1024);
  std::int64_t done = 0;
  while (done < Count) {
    // Copies in blocks of at most 64 KiB: 150000 bytes go as 65536, 65536 and 18928. If a later
    // block fails, the earlier ones are already in this stream.
    const auto n = std::min<std::int64_t>(Count - done, static_cast<std::int64_t>(buffer.size()));
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    done += n;
  }
  return done;
}

// ---------------------------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const String& FileName, std::uint16_t Mode) : m_file_name(FileName) {
  const std::string path = FileNameToHost(FileName);
  // The high byte marks creation, so share bits can be added: 0xFF40 is fmCreate with
  // fmShareDenyNone. The access bits of fmCreate are 0, the same as fmOpenRead, which is why
  // create is tested before access.
  const bool create = Mode == fmCreate || (Mode & 0xFF00) == fmCreate;
  const int access = Mode & 0x0003;
  const int share = Mode & 0x00F0;
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else if (access == fmOpenWrite) {
    flags |= O_WRONLY;
  } else if (access == fmOpenReadWrite) {
    flags |= O_RDWR;
  } else {
    flags |= O_RDONLY;
  }
  m_fd = ::open(path.c_str(), flags, 0666);
  if (m_fd < 0) {
    // errno is saved at once, because building the message may overwrite it.
    const int err = errno;
    const String msg =
        (create ? u"Cannot create file \"" : u"Cannot open file \"") + FileName + u"\". " + errno_text(err);
    if (create) throw EFCreateError(msg);
    throw EFOpenError(msg);
  }
  struct stat st {};
  // A directory can be opened for reading without an error, so it has to be turned away here. The
  // destructor does not run when a constructor throws, so the descriptor is closed by hand, here
  // and after a refused lock.
  if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + errno_text(EISDIR));
  }
  // A writer takes the lock exclusively; a reader that denies writers takes it shared, so a writer
  // and a write-denying reader exclude each other, as the platform's share modes do.
  const bool writes = create || access != fmOpenRead;
  int lock = 0;
  // For example fmCreate alone takes LOCK_EX, fmOpenRead with fmShareDenyWrite takes LOCK_SH, and
  // plain fmOpenRead takes no lock, so it can open a file that is being written.
  if (writes && share != fmShareDenyNone) lock = LOCK_EX;
  if (!writes && (share == fmShareDenyWrite || share == fmShareExclusive)) lock = LOCK_SH;
  if (writes && share == fmShareDenyNone) lock = 0;
  // LOCK_NB makes a conflicting lock fail at once instead of waiting for the other stream to
  // close.
  if (lock != 0 && ::flock(m_fd, lock | LOCK_NB) != 0) {
    const int err = errno;
    ::close(m_fd);
    m_fd = -1;
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + errno_text(err));
  }
}

TFileStream::~TFileStream() {
  // Closing the descriptor also gives up the lock taken in the constructor.
  if (m_fd >= 0) ::close(m_fd);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  auto* out = static_cast<std::uint8_t*>(Buffer);
  std::int64_t done = 0;
  while (done < Count) {
    // One system call may move less than asked for, so requests are cut to 1 GiB and the loop goes
    // on until Count is reached.
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(Count - done, 1 << 30));
    const ssize_t n = ::read(m_fd, out + done, chunk);
    // A call interrupted by a signal before it moved anything is repeated. End of file and other
    // errors end the loop, and the caller sees them as a smaller count.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const auto* in = static_cast<const std::uint8_t*>(Buffer);
  std::int64_t done = 0;
  while (done < Count) {
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(Count - done, 1 << 30));
    const ssize_t n = ::write(m_fd, in + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t r = ::lseek(m_fd, static_cast<off_t>(Offset), whence);
  if (r < 0) throw EStreamError(u"Stream seek error");
  return r;
}

void TFileStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0 || ::ftruncate(m_fd, static_cast<off_t>(NewSize)) != 0)
    throw EStreamError(u"Stream size error");
  // ftruncate leaves the file position alone, so a position past the new end is pulled back: at
  // 250 with a new size of 100 it becomes 100. Growing the file keeps the position.
  if (Position() > NewSize) SetPosition(NewSize);
}

// ---------------------------------------------------------------------------------------------
// TMemoryStream

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const auto size = static_cast<std::int64_t>(m_data.size());
  // Seek may have put the position past the end, so this is tested before the subtraction below,
  // which would otherwise go negative.
  if (Count <= 0 || m_position >= size) return 0;
  const std::int64_t n = std::min(Count, size - m_position);
  std::memcpy(Buffer, m_data.data() + m_position, static_cast<std::size_t>(n));
  m_position += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  // Written as a subtraction because m_position + Count could overflow. The 0 returned here
  // becomes EWriteError in WriteBuffer.
  if (Count > std::numeric_limits<std::int64_t>::max() - m_position) return 0;
  const std::int64_t end = m_position + Count;
  if (end > static_cast<std::int64_t>(m_data.size())) {
    try {
      // Growing also fills a gap left by a seek past the end with zeros: size 4, position 10 and 2
      // bytes give size 12 with bytes 4 to 9 zero. It may move the block, so earlier Memory()
      // pointers become invalid and Buffer must not point into this stream's own data.
      m_data.resize(static_cast<std::size_t>(end));
    } catch (const std::exception&) {
      throw EOutOfMemory(u"Out of memory");
    }
  }
  std::memcpy(m_data.data() + m_position, Buffer, static_cast<std::size_t>(Count));
  m_position = end;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = m_position;
  if (Origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(m_data.size());
  const std::int64_t pos = base + Offset;
  // The test comes before the assignment, so a refused seek leaves the position as it was.
  if (pos < 0) throw EStreamError(u"Stream seek error");
  // As on the platform, a memory stream may be positioned past its end; reads there return 0.
  m_position = pos;
  return pos;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0) throw EStreamError(u"Stream size error");
  try {
    m_data.resize(static_cast<std::size_t>(NewSize));
  } catch (const std::exception&) {
    throw EOutOfMemory(u"Out of memory");
  }
  // Unlike Seek, resizing does not leave the position past the end.
  if (m_position > NewSize) m_position = NewSize;
}

void TMemoryStream::Clear() {
  m_data.clear();
  // clear() alone keeps the capacity; this asks the vector to give the memory back.
  m_data.shrink_to_fit();
  m_position = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  // Takes the whole source whatever its position, and replaces the old contents. The source is
  // left at its end, this stream at its start.
  Stream.SetPosition(0);
  const std::int64_t n = Stream.Size();
  SetSize(n);
  if (n > 0) Stream.ReadBuffer(m_data.data(), n);
  m_position = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  // Denying writers holds a shared lock while loading, so the library's writing streams that take
  // a lock cannot change the file between measuring and reading it.
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TMemoryStream::SaveToStream(TStream& Stream) {
  // Writes the whole block whatever m_position is, and leaves m_position alone. The bytes go in at
  // the target's current position.
  if (!m_data.empty()) Stream.WriteBuffer(m_data.data(), static_cast<std::int64_t>(m_data.size()));
}

void TMemoryStream::SaveToFile(const String& FileName) {
  // An existing file is emptied on opening, so nothing of a longer old version remains behind the
  // new data.
  TFileStream f(FileName, fmCreate);
  SaveToStream(f);
}
