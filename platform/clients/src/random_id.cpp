/*
 * Fills a text of the given length with characters drawn one by one from 26 upper-case letters, 26
 * lower-case letters and 10 digits, 62 in all, using the system generator.
 */
#include <corvane/random_id.h>

#include <QRandomGenerator>

namespace corvane {

QString randomAlphanumeric(int length) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString id(length, Qt::Uninitialized);
  for (QChar& c : id) c = QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(62)]);
  return id;
}

}  // namespace corvane
