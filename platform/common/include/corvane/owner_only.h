// The data folder holds a person's workouts, settings and sign-in: the files and folders the program makes
// there are readable by their owner only.
#pragma once

#include <QFileDevice>
#include <QString>

namespace corvane {

inline constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

// Takes the group's and others' rights on the file or folder away and leaves its owner's as they are (a
// folder its owner made read-only stays so). False when it cannot be changed.
bool restrictToOwner(const QString& path);

// Creates the folder and its missing parents, and restricts the folder to its owner. False when it cannot
// be created.
bool makeOwnerOnlyFolder(const QString& path);

}  // namespace corvane
