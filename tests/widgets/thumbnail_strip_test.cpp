#include "widgets/thumbnail_strip.h"

#include <QAccessible>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using qm::ThumbnailStrip;
namespace fs = std::filesystem;

class ThumbnailStripTest : public QObject {
    Q_OBJECT

    // A strip whose file-drawn entries come from a counting source instead
    // of the disk, so the test sees every decode and the thread it ran on.
    struct CountingStrip {
        mutable std::mutex lock;
        std::map<fs::path, int> made;
        std::set<std::thread::id> threads;
        // Last, so it goes first: its loader thread may still be running the
        // counting source, which must find the counters alive.
        ThumbnailStrip strip;
        CountingStrip() {
            strip.setThumbnailSize({100, 135});
            strip.resize(225, 161);
            strip.setPictureSource([this](const fs::path& file, QSize cell) {
                const std::lock_guard guard(lock);
                ++made[file];
                threads.insert(std::this_thread::get_id());
                QImage picture(cell, QImage::Format_RGB888);
                picture.fill(Qt::red);
                return picture;
            });
        }
        // Paints now and waits for the pictures asked for.
        void paintAndWait() {
            strip.viewport()->repaint();
            QTRY_VERIFY(!strip.picturesPending());
        }
        int total() const {
            const std::lock_guard guard(lock);
            int sum = 0;
            for (const auto& [file, n] : made) sum += n;
            return sum;
        }
        int count(const fs::path& file) const {
            const std::lock_guard guard(lock);
            return made.count(file) ? made.at(file) : 0;
        }
    };

    static std::vector<fs::path> files(int n) {
        std::vector<fs::path> out;
        for (int i = 0; i < n; ++i) out.push_back("/patterns/p" + std::to_string(i) + ".png");
        return out;
    }

private slots:
    void fillingDecodesNothingAndSightDecodesEachOnce() {
        CountingStrip s;
        s.strip.setFiles(files(500));
        QCOMPARE(s.strip.count(), 500);
        QCOMPARE(s.strip.selectedIndex(), 0);
        QCOMPARE(s.total(), 0);

        s.strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.strip));
        s.paintAndWait();
        const int visible = s.total();
        QVERIFY(visible >= 1);
        QVERIFY(visible <= 4);
        QCOMPARE(s.strip.entryPicture(0).pixelColor(0, 0), QColor(Qt::red));

        // Scroll to the end and back: only the newly seen entries are made,
        // and none of them twice.
        auto* bar = s.strip.horizontalScrollBar();
        bar->setValue(bar->maximum());
        s.paintAndWait();
        bar->setValue(0);
        s.paintAndWait();
        s.paintAndWait();
        QVERIFY(s.total() <= 2 * visible + 1);
        for (const auto& [file, n] : s.made) QCOMPARE(n, 1);
        QCOMPARE(s.count("/patterns/p499.png"), 1);
        QCOMPARE(s.count("/patterns/p250.png"), 0);
        // Never on the window's thread.
        QVERIFY(!s.threads.count(std::this_thread::get_id()));
    }

    // Files whose headers claim enormous pictures are refused by their
    // header, on the strip's thread; the pictures beside them still show.
    void headerBombsAreRefusedAndTheOthersStillShow() {
        QTemporaryDir dir;
        const auto path = [&](const char* name) { return fs::path(dir.filePath(name).toStdString()); };
        const auto write = [](const fs::path& file, const QByteArray& bytes) {
            QFile out(QString::fromStdString(file.string()));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        };
        QImage small(120, 30, QImage::Format_RGB888);
        small.fill(Qt::green);
        QVERIFY(small.save(QString::fromStdString(path("a-first.png").string())));
        QVERIFY(small.save(QString::fromStdString(path("d-last.png").string())));
        // 65535 x 65535 in 35 bytes.
        write(path("b-bomb.gif"), QByteArray("GIF89a\xff\xff\xff\xff\x80\0\0", 13) + QByteArray(22, '\0'));
        // A PNG signature and a header chunk that claims 60000 x 60000.
        write(path("c-bomb.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 29));
        QVERIFY(ThumbnailStrip::pictureFromFile(path("b-bomb.gif"), {100, 100}).isNull());
        QVERIFY(ThumbnailStrip::pictureFromFile(path("c-bomb.png"), {100, 100}).isNull());

        ThumbnailStrip strip;
        strip.setThumbnailSize({100, 100});
        strip.resize(500, 130);
        strip.setFiles({path("a-first.png"), path("b-bomb.gif"), path("c-bomb.png"), path("d-last.png")});
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        strip.viewport()->repaint();
        QTRY_VERIFY(!strip.picturesPending());
        QCOMPARE(strip.entryPicture(0).pixelColor(50, 12), QColor(Qt::green));
        QVERIFY(strip.entryPicture(1).isNull());
        QVERIFY(strip.entryPicture(2).isNull());
        QCOMPARE(strip.entryPicture(3).pixelColor(50, 12), QColor(Qt::green));
    }

    void ownPicturesAreNeverDecoded() {
        CountingStrip s;
        QImage own(100, 100, QImage::Format_RGB888);
        own.fill(Qt::blue);
        s.strip.appendEntry("/patterns/narrow.png", own);
        s.strip.appendEntry("/patterns/wide.png");
        s.strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.strip));
        s.paintAndWait();
        QCOMPARE(s.count("/patterns/narrow.png"), 0);
        QCOMPARE(s.count("/patterns/wide.png"), 1);
        QCOMPARE(s.strip.fileName(0), fs::path("/patterns/narrow.png"));
    }

    void clicksSelectAndSignalButTheProgramSelectsSilently() {
        CountingStrip s;
        s.strip.setFiles(files(5));
        s.strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.strip));
        QSignalSpy spy(&s.strip, &ThumbnailStrip::imageSelected);

        s.strip.setSelectedIndex(1);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(s.strip.selectedIndex(), 1);

        const QPoint onSecond = s.strip.entryRect(1).center();
        QTest::mouseClick(s.strip.viewport(), Qt::LeftButton, {}, onSecond);
        QCOMPARE(spy.count(), 1);  // the already selected entry still signals
        QCOMPARE(spy.takeFirst().at(0).toInt(), 1);

        QTest::mouseClick(s.strip.viewport(), Qt::LeftButton, {}, s.strip.entryRect(0).center());
        QCOMPARE(spy.takeFirst().at(0).toInt(), 0);
        QCOMPARE(s.strip.selectedIndex(), 0);

        // Between the cells and past the last one nothing is hit.
        QCOMPARE(s.strip.entryAt({1, 20}), -1);
        QCOMPARE(s.strip.entryAt({s.strip.entryRect(0).center().x(), 2}), -1);
        QTest::mouseClick(s.strip.viewport(), Qt::LeftButton, {}, {1, 20});
        QCOMPARE(spy.count(), 0);
    }

    void selectionFallsBackToTheFirstEntry() {
        ThumbnailStrip strip;
        QCOMPARE(strip.selectedOrFirst(), -1);
        strip.appendEntry("/a.png");
        strip.appendEntry("/b.png");
        QCOMPARE(strip.selectedIndex(), -1);
        QCOMPARE(strip.selectedOrFirst(), 0);
        strip.setSelectedIndex(7);  // out of range clears
        QCOMPARE(strip.selectedIndex(), -1);
        strip.clear();
        QCOMPARE(strip.count(), 0);
    }

    // The selection frame is navy on the usual light face; on a dark or a
    // high-contrast palette it takes the palette's highlight, and the cell
    // borders its text colour, so both stay visible.
    void selectionFrameStandsOutOnEveryPalette_data() {
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("selection");
        QTest::addColumn<QColor>("border");
        QTest::newRow("light") << QColor(240, 240, 240) << QColor(48, 140, 198) << QColor(Qt::black)
                               << QColor(0, 0, 128) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(53, 53, 53) << QColor(42, 130, 218) << QColor(Qt::white)
                              << QColor(42, 130, 218) << QColor(Qt::white);
        QTest::newRow("high contrast") << QColor(Qt::black) << QColor(Qt::yellow) << QColor(Qt::white)
                                       << QColor(Qt::yellow) << QColor(Qt::white);
    }
    void selectionFrameStandsOutOnEveryPalette() {
        QFETCH(QColor, face);
        QFETCH(QColor, highlight);
        QFETCH(QColor, text);
        CountingStrip s;
        QPalette palette = s.strip.palette();
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::WindowText, text);
        s.strip.setPalette(palette);
        s.strip.setFiles(files(2));
        QCOMPARE(s.strip.thumbnailsBackground(), face);  // follows the palette
        QTEST(s.strip.selectionColour(), "selection");
        QTEST(s.strip.cellBorderColour(), "border");
        // As painted: the selected cell's frame, the other cell's border.
        const QImage shown = s.strip.viewport()->grab().toImage();
        const QRect selected = s.strip.entryRect(0), other = s.strip.entryRect(1);
        QTEST(shown.pixelColor(selected.left() + 2, selected.center().y()), "selection");
        QTEST(shown.pixelColor(other.left(), other.center().y()), "border");
    }

    // A screen reader hears the selected file, its place and the count.
    void selectionIsDescribed() {
        CountingStrip s;
        const auto described = [&] {
            return QAccessible::queryAccessibleInterface(&s.strip)->text(QAccessible::Description);
        };
        QCOMPARE(described(), QString("0 pictures"));
        s.strip.setFiles(files(3));
        QCOMPARE(described(), QString("p0.png, 1 of 3"));
        QTest::keyClick(&s.strip, Qt::Key_End);
        QCOMPARE(described(), QString("p2.png, 3 of 3"));
        s.strip.setSelectedIndex(-1);
        QCOMPARE(described(), QString("3 pictures"));
    }

    void unreadableFileGivesNoPictureInsteadOfThrowing() {
        const QImage picture =
            ThumbnailStrip::pictureFromFile(fs::path(QUILLMOUNT_TEST_DATA) / "no-such-file.png", {100, 100});
        QVERIFY(picture.isNull());
    }
};

QTEST_MAIN(ThumbnailStripTest)
#include "thumbnail_strip_test.moc"
