#pragma once

#include <QSslCertificate>
#include <QSslKey>

/// A certificate for "localhost" and 127.0.0.1 that nobody has signed, and its key; used in tests only. Made by
/// openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 36500 -subj /CN=localhost
/// -addext "subjectAltName=DNS:localhost,IP:127.0.0.1"
struct TestCertificate {
  static QSslCertificate certificate() { return QSslCertificate(kCertificate); }
  static QSslKey key() { return QSslKey(kKey, QSsl::Ec); }

 private:
  static constexpr const char* kCertificate =
      "-----BEGIN CERTIFICATE-----\n"
      "MIIBnDCCAUGgAwIBAgIUWXYhkUz+Bw6q70zjEzJmecNY6ywwCgYIKoZIzj0EAwIw\n"
      "FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTEyMTEwNDAwNVoYDzIxMjYxMDI4\n"
      "MTA0MDA1WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO\n"
      "PQMBBwNCAATgtLtrwrGMrS3Bf4iRx6hCYBE2ELmX1SbZwn9VXsnGQ/R1H6d/d10O\n"
      "gkLLl3Z2kGFkNuLN2lquRhTNejBSalzto28wbTAdBgNVHQ4EFgQUlak2zCikpSJH\n"
      "EbXLJkONytvCgSwwHwYDVR0jBBgwFoAUlak2zCikpSJHEbXLJkONytvCgSwwDwYD\n"
      "VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARgglsb2NhbGhvc3SHBH8AAAEwCgYIKoZI\n"
      "zj0EAwIDSQAwRgIhALbM0NUfGZhgV+xLPX0HJ91MKnWEt9rns/Tg/iJtvNMCAiEA\n"
      "sc70VZQ1nSe086V1YyNfamSI8yZ1pzSJiB4lcIo13DM=\n"
      "-----END CERTIFICATE-----\n";
  static constexpr const char* kKey =
      "-----BEGIN PRIVATE KEY-----\n"
      "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg7t4BMON8N6nMyOWn\n"
      "ZITvpq1eApPpDtnc7eNBJ7HCVJmhRANCAATgtLtrwrGMrS3Bf4iRx6hCYBE2ELmX\n"
      "1SbZwn9VXsnGQ/R1H6d/d10OgkLLl3Z2kGFkNuLN2lquRhTNejBSalzt\n"
      "-----END PRIVATE KEY-----\n";
};
