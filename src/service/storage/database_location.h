#pragma once

#include <QString>

#include <expected>

struct DatabaseLocation {
  /// The name of Qt's driver.
  QString driver;
  /// A file's path, or the name of a PostgreSQL database.
  QString name;
  QString host;
  int port = -1;
  QString user;
  QString password;
  /// As Qt's driver wants them, separated by semicolons.
  QString options;

  /// `url`: "postgresql://user:password@host:port/name", with a folder in "?host=" for a socket in it; "sqlite:" and a
  /// path; empty: a file in `dataFolder`. Error: what is wrong with it.
  static std::expected<DatabaseLocation, QString> parse(const QString& url, const QString& dataFolder);
};
