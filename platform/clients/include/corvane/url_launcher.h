// Opening addresses in the user's browser or mail program, through the URL-launcher plug-in.
// Only http, https and mailto addresses are opened.
#pragma once

#include <corvane/platform_exception.h>

#include <QUrl>

#include <qcorotask.h>

namespace corvane {

QCoro::Task<bool> canLaunchUrl(const QUrl& url);
// True when the desktop accepted the address; false when it refused or cannot open it.
QCoro::Task<bool> launchUrl(const QUrl& url);

}  // namespace corvane
