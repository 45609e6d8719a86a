// Cal.ini is read ahead on a thread of its own before the application object
// exists. The toolkit takes the first thread that makes one of its objects
// for its main thread, and then says the application "was not created in the
// main() thread": the reading must make none. Here every reading is held on
// its thread, alive, until the application object has been made, which is
// the moment the program's own start-up leaves to chance.
#include "app/ScheduleLoadAhead.h"
#include "schedule/ScheduleFile.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_warnings;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_warnings.push_back(text.toStdString());
}

// One kind of file at Cal.ini's place, and what reading it gives.
struct Case
{
    std::string name;
    int kept;             // entries in the table
    bool failed;          // an unreadable file
    bool missing = false; // nothing there
};

const std::vector<Case> Cases{
    {"utf8", 2, false},  {"shift-jis", 1, false}, {"fifth-week", 1, false},
    {"folder", 0, true}, {"too-large", 0, true},  {"missing", 0, false, true},
};

// Made with the standard library only: nothing of the toolkit may run on
// this thread before the readers have started either.
void makeFile(const std::filesystem::path &path, const std::string &kind)
{
    if (kind == "folder") {
        std::filesystem::create_directories(path / "inside");
        return;
    }
    if (kind == "missing")
        return;
    std::ofstream out(path, std::ios::binary);
    if (kind == "utf8")
        out << "\"2024/5/12\",\"会議\",12,\"9:30\"\r\n\"9999/99/15\",\"給料日\",9,\"\"\r\n";
    else if (kind == "shift-jis")
        out << "\"2024/5/12\",\"\x89\xef\x8b\x63\",0,\"\"\r\n";
    else if (kind == "fifth-week")
        out << "\"9999/99/5fri\",\"第五金曜\",0,\"\"\r\n\"9999/1/1\",\"元日\",12,\"\"\r\n";
    out.close();
    if (kind == "too-large")
        std::filesystem::resize_file(path, std::uintmax_t(ScheduleFile::MaxFileBytes) + 1);
}

struct Reading
{
    std::unique_ptr<ScheduleLoadAhead> ahead;
    std::promise<void> read;
    std::promise<void> release;
};

std::vector<std::unique_ptr<Reading>> g_readings;

} // namespace

class TestReadAheadBeforeApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void applicationIsOnTheMainThread();
    void readingGivesTheTable_data();
    void readingGivesTheTable();
};

void TestReadAheadBeforeApp::applicationIsOnTheMainThread()
{
    for (const std::string &warning : g_warnings)
        QVERIFY2(warning.find("main() thread") == std::string::npos, warning.c_str());
}

void TestReadAheadBeforeApp::readingGivesTheTable_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases.size(); ++i)
        QTest::newRow(Cases[i].name.c_str()) << int(i);
}

void TestReadAheadBeforeApp::readingGivesTheTable()
{
    QFETCH(int, index);
    const Case &expected = Cases[std::size_t(index)];
    const ScheduleLoadAhead::Outcome outcome = g_readings[std::size_t(index)]->ahead->take();
    QCOMPARE(outcome.table.ScheduleCount(), expected.kept);
    QCOMPARE(outcome.result.readFailed, expected.failed);
    QCOMPARE(outcome.result.fileMissing, expected.missing);
}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(keepMessage);
    const char *home = std::getenv("HOME");
    const std::filesystem::path folder =
        std::filesystem::path(home ? home : "/tmp") / "read-ahead-before-app";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    for (const Case &c : Cases) {
        const std::filesystem::path path = folder / c.name;
        makeFile(path, c.name);
        auto reading = std::make_unique<Reading>();
        Reading *r = reading.get();
        std::shared_future<void> released = r->release.get_future().share();
        r->ahead = std::make_unique<ScheduleLoadAhead>(QString::fromStdString(path.string()), [r, released] {
            r->read.set_value();
            released.wait();
        });
        g_readings.push_back(std::move(reading));
    }
    for (const auto &reading : g_readings)
        reading->read.get_future().wait();

    // Every reading has ended and its thread is still there.
    QApplication app(argc, argv);
    for (const auto &reading : g_readings)
        reading->release.set_value();
    qInstallMessageHandler(nullptr);

    TestReadAheadBeforeApp test;
    const int status = QTest::qExec(&test, argc, argv);
    g_readings.clear();
    std::filesystem::remove_all(folder);
    return status;
}

#include "tst_read_ahead_before_app.moc"
