/*
 * Finds the chart library next to the binary that holds this code, resolves its drawing entry
 * point on the first draw, and forwards every later draw to it. If resolution fails, the failure
 * is logged and draws do nothing.
 */
#include "chart_curve.h"

#include "app_logging.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The folder of the library this code is in: the chart library sits beside it.
QString libraryFolder() {
#ifdef Q_OS_WIN
  HMODULE module = nullptr;
  wchar_t path[MAX_PATH];
  // The address of drawChartCurve identifies the module that contains this code; with an unchanged
  // reference count the handle needs no release.
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&drawChartCurve), &module) ||
      !::GetModuleFileNameW(module, path, MAX_PATH))
    return {};
  return QFileInfo(QString::fromWCharArray(path)).absolutePath();
#else
  Dl_info info;
  if (!::dladdr(reinterpret_cast<void*>(&drawChartCurve), &info) || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

DrawChartCurve loadChartLibrary() {
  // If no folder is found, the path is just the bare file name.
  static QLibrary library(QDir(libraryFolder()).filePath(QStringLiteral("stats_charts.so")));
  auto draw = reinterpret_cast<DrawChartCurve>(library.resolve(kDrawChartCurveSymbol));
  if (!draw) qCWarning(lcStats).noquote() << "The curves cannot be drawn:" << library.errorString();
  return draw;
}

}  // namespace

void drawChartCurve(QObject* series, const ChartCurve& curve) {
  // The entry point is resolved once, so a missing library is logged once and later calls return
  // at once.
  static const DrawChartCurve draw = loadChartLibrary();
  if (draw) draw(series, curve);
}
