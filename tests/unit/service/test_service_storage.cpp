#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

#include <unistd.h>

#include "service/storage/folder_blob_store.h"
#include "support/full_disk.h"
#include "unit/service/service_store.h"

using namespace Qt::StringLiterals;

namespace {

struct Blobs {
  QTemporaryDir folder;
  FolderBlobStore store{folder.path()};
  bool isReady = store.prepare().has_value();

  Stored<KeptBlob> keep(std::string_view bytes) {
    auto incoming = store.receive();
    if (!incoming) return std::unexpected(incoming.error());
    if (const auto written = (*incoming)->write(bytes); !written) return std::unexpected(written.error());
    return (*incoming)->keep();
  }
  int sweep(const QSet<QString>& referenced) {
    return *store.sweep([&](const QString&) -> Stored<QSet<QString>> { return referenced; });
  }
  qsizetype incoming() const { return QDir(folder.path() + u"/incoming"_s).entryList(QDir::Files).size(); }
};

Stored<void> insertPlan(Connection& connection, const QString& name) {
  const auto done = connection.run(u"INSERT INTO plans (name) VALUES (?)"_s, {name});
  if (!done) return std::unexpected(done.error());
  return {};
}

}  // namespace

class TestServiceStorage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void blobsBearTheirHash() {
    Blobs blobs;
    QVERIFY(blobs.isReady);
    const auto kept = blobs.keep("bytes");
    QCOMPARE(kept->hash, QString::fromLatin1(QCryptographicHash::hash("bytes", QCryptographicHash::Sha256).toHex()));
    QCOMPARE(blobs.keep("bytes")->hash, kept->hash);
    const auto reading = blobs.store.open(kept->hash);
    char content[6] = {};
    QCOMPARE(read(reading->file.number(), content, 5), 5);
    QCOMPARE(QByteArray(content), "bytes"_ba);
    for (const QString& wrong : {QString(64, u'0'), u"../../../../etc/passwd"_s, QString()})
      QVERIFY(!blobs.store.open(wrong));
  }

  void whatIsHeldOrReferredToIsNotSwept() {
    Blobs blobs;
    auto held = blobs.keep("held");
    const QString other = blobs.keep("other")->hash;
    const QString referenced = blobs.keep("referenced")->hash;
    QCOMPARE(blobs.sweep({referenced}), 1);
    QVERIFY(blobs.store.open(held->hash) && blobs.store.open(referenced) && !blobs.store.open(other));
    held->hold = Descriptor();
    QCOMPARE(blobs.sweep({referenced}), 1);
    QVERIFY(!blobs.store.open(held->hash));
    // Without knowing what is referred to, nothing goes.
    QVERIFY(
        !blobs.store.sweep([](const QString&) -> Stored<QSet<QString>> { return std::unexpected(StorageError()); }));
    QVERIFY(blobs.store.open(referenced));
  }

  void aFullDiskLeavesNothing() {
    Blobs blobs;
    {
      const SmallestFiles full;
      const auto kept = blobs.keep("bytes");
      QVERIFY(!kept);
      QCOMPARE(kept.error().reason, StorageError::Reason::full);
      QCOMPARE(blobs.incoming(), 0);
    }
    QVERIFY(blobs.keep("bytes"));
  }

  void whatAKilledServiceLeftIsRemoved() {
    Blobs blobs;
    const auto incoming = blobs.store.receive();
    QVERIFY((*incoming)->write("half"));
    QCOMPARE(blobs.incoming(), 1);
    blobs.store.removeLeftovers();
    QCOMPARE(blobs.incoming(), 0);
  }

  void aRefusedWriteTakesNoOtherWithIt() {
    ServiceStore store;
    QVERIFY(store.isReady);
    std::mutex mutex;
    QList<bool> results;
    {
      // Held back until all of them wait, so that they are committed together.
      std::mutex gate;
      std::unique_lock closed(gate);
      WriteQueue writes(store.database);
      writes.add(
          [&](Connection&) -> Stored<void> {
            const std::lock_guard opened(gate);
            return {};
          },
          [](const auto&) {});
      for (const QString& name : {u"one"_s, u"free"_s, u"two"_s})
        writes.add([name](Connection& connection) { return insertPlan(connection, name); },
                   [&](const Stored<void>& written) {
                     const std::lock_guard lock(mutex);
                     results.append(written.has_value());
                   });
      closed.unlock();
    }
    QCOMPARE(results, (QList<bool>{true, false, true}));
    QCOMPARE(store.connection().run(u"SELECT name FROM plans WHERE name IN ('one', 'two')"_s)->size(), 2U);
  }

  void whatWaitsIsWrittenAtTheEnd() {
    ServiceStore store;
    std::atomic<int> written = 0;
    {
      WriteQueue writes(store.database);
      for (int i = 0; i < 1200; ++i)
        writes.add([i](Connection& connection) { return insertPlan(connection, QString::number(i)); },
                   [&](const Stored<void>& result) { written += result ? 1 : 0; });
    }
    QCOMPARE(written.load(), 1200);
    QCOMPARE(store.connection().run(u"SELECT count(*) FROM plans"_s)->front().front().toInt(), 1204);
  }

  void migratingTwiceChangesNothing() {
    ServiceStore store;
    QVERIFY(insertPlan(store.connection(), u"own"_s));
    QVERIFY(Schema::migrate(store.connection()));
    QCOMPARE(store.connection().run(u"SELECT version FROM schema_version"_s)->size(), 1U);
    QCOMPARE(store.connection().run(u"SELECT name FROM plans"_s)->size(), 5U);
  }

  void databaseUrls() {
    const auto postgres = DatabaseLocation::parse(u"postgresql://me:p%40ss@db.example:5433/name?sslmode=require"_s, {});
    QCOMPARE(postgres->driver, u"QPSQL"_s);
    QCOMPARE(std::tuple(postgres->host, postgres->port, postgres->user, postgres->password, postgres->name),
             std::tuple(u"db.example"_s, 5433, u"me"_s, u"p@ss"_s, u"name"_s));
    QCOMPARE(postgres->options, u"sslmode=require"_s);
    QCOMPARE(DatabaseLocation::parse(u"postgres:///name?host=/run/pg"_s, {})->host, u"/run/pg"_s);
    QCOMPARE(DatabaseLocation::parse({}, u"/data"_s)->name, u"/data/service.db"_s);
    QCOMPARE(DatabaseLocation::parse(u"sqlite:/x.db"_s, {})->name, u"/x.db"_s);
    for (const QString& wrong : {u"mysql://x/y"_s, u"postgresql://host"_s, u"name"_s, u"sqlite:"_s})
      QVERIFY2(!DatabaseLocation::parse(wrong, {}), qPrintable(wrong));
  }
};

QTEST_GUILESS_MAIN(TestServiceStorage)
#include "test_service_storage.moc"
