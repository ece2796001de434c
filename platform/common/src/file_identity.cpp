/*
 * Identifies a file by volume serial and file index on Windows, or by device and inode elsewhere,
 * so two paths to one file compare equal; a default identity when the file cannot be opened or
 * stat'ed.
 */
#include <corvane/file_identity.h>

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace corvane {

FileIdentity fileIdentity(const QString& path) {
#ifdef Q_OS_WIN
  // Access 0 asks for metadata only, and backup semantics lets a directory open as well.
  const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return {};
  return {true, info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {true, quint64(info.st_dev), quint64(info.st_ino)};
#endif
}

}  // namespace corvane
