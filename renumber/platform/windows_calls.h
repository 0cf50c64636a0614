// The Windows calls of platform_windows.cpp, reached through one table so that
// the robustness tests can make any of them fail. Internal: nothing else uses it.
#pragma once

#include <windows.h>

namespace rumitaku::platform::sys {

struct Calls {
  decltype(&::CreateFileW) createFile;
  decltype(&::GetFileType) getFileType;
  decltype(&::GetFileInformationByHandle) getFileInformation;
  decltype(&::GetFileInformationByHandleEx) getFileInformationEx;
  decltype(&::ReadFile) readFile;
  decltype(&::WriteFile) writeFile;
  decltype(&::FlushFileBuffers) flushFileBuffers;
  decltype(&::CloseHandle) closeHandle;
  decltype(&::GetFileAttributesW) getFileAttributes;
  decltype(&::SetFileInformationByHandle) setFileInformation;
  decltype(&::MoveFileExW) moveFile;
  decltype(&::DeleteFileW) deleteFile;
  decltype(&::FindFirstFileExW) findFirstFile;
  decltype(&::FindNextFileW) findNextFile;
  decltype(&::FindClose) findClose;
  decltype(&::LockFileEx) lockFile;
  decltype(&::UnlockFileEx) unlockFile;
  decltype(&::GetVolumePathNameW) getVolumePathName;
  decltype(&::GetDriveTypeW) getDriveType;
  decltype(&::Sleep) sleep;
  decltype(&::GetSystemTimePreciseAsFileTime) getSystemTime;
  decltype(&::GetTickCount64) getTickCount;
};

// Not constexpr: the address of a function from a DLL is known only at load time.
inline const Calls kRealCalls{
    .createFile = &::CreateFileW,
    .getFileType = &::GetFileType,
    .getFileInformation = &::GetFileInformationByHandle,
    .getFileInformationEx = &::GetFileInformationByHandleEx,
    .readFile = &::ReadFile,
    .writeFile = &::WriteFile,
    .flushFileBuffers = &::FlushFileBuffers,
    .closeHandle = &::CloseHandle,
    .getFileAttributes = &::GetFileAttributesW,
    .setFileInformation = &::SetFileInformationByHandle,
    .moveFile = &::MoveFileExW,
    .deleteFile = &::DeleteFileW,
    .findFirstFile = &::FindFirstFileExW,
    .findNextFile = &::FindNextFileW,
    .findClose = &::FindClose,
    .lockFile = &::LockFileEx,
    .unlockFile = &::UnlockFileEx,
    .getVolumePathName = &::GetVolumePathNameW,
    .getDriveType = &::GetDriveTypeW,
    .sleep = &::Sleep,
    .getSystemTime = &::GetSystemTimePreciseAsFileTime,
    .getTickCount = &::GetTickCount64,
};

// The table in force; only tests ever assign to it, and they restore kRealCalls.
inline Calls calls = kRealCalls;

}  // namespace rumitaku::platform::sys
