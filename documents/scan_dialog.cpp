/*
 * Three dialogs around the scanner library: one that appears only when opening a session and
 * listing devices takes more than a moment, one that lists the found devices for picking, and one
 * that shows a page scan's progress. search runs the library call on a worker thread and spins a
 * nested event loop until it is done. scan runs on the calling thread and pumps events from the
 * progress callback; the callback's return value tells the session whether the user has cancelled.
 */
#include "documents/scan_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <future>

namespace qm {

ScannerSearchDialog::ScannerSearchDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Select Source");
    setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Searching for scanners..."));
    busyBar_ = new QProgressBar;
    busyBar_->setAccessibleName("Searching");
    // A range of 0 to 0 makes Qt draw an indeterminate busy bar, since the search reports no
    // progress.
    busyBar_->setRange(0, 0);
    column->addWidget(busyBar_);
    resize(320, 80);
}

ScannerSearchDialog::Found ScannerSearchDialog::search(bool listDevices) {
    using namespace std::chrono_literals;
    // The session is constructed inside the worker, so both its start-up and the optional device
    // listing happen off the user-interface thread. The result is moved out through the future,
    // and anything the worker throws is stored there.
    auto found = std::async(std::launch::async, [listDevices] {
        Found result;
        result.session = std::make_unique<scanner::Session>();
        if (listDevices) result.devices = result.session->devices();
        return result;
    });
    // A search done within 150 ms returns at once, and the dialog is never shown.
    if (found.wait_for(150ms) != std::future_status::ready) {
        show();
        QEventLoop loop;
        QTimer poll;
        // A future cannot wake an event loop, so a 20 ms timer polls it without blocking. The
        // nested loop keeps the window painting until the worker is done.
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (found.wait_for(0s) == std::future_status::ready) loop.quit();
        });
        poll.start(20);
        loop.exec();
        hide();
    }
    // get() rethrows any exception the worker raised, after the dialog is hidden again.
    return found.get();
}

SelectSourceDialog::SelectSourceDialog(std::vector<scanner::Device> devices, const std::string& current,
                                       QWidget* parent)
    : QDialog(parent), devices_(std::move(devices)) {
    setWindowTitle("Select Source");
    auto* column = new QVBoxLayout(this);
    auto* caption = new QLabel(devices_.empty() ? "No scanners were found." : "Sources:");
    column->addWidget(caption);
    deviceList = new QListWidget;
    deviceList->setAccessibleName("Sources");
    caption->setBuddy(deviceList);
    for (const scanner::Device& device : devices_) {
        deviceList->addItem(QString::fromStdString(device.label()));
        // Selects the entry whose name equals current. If several match, the last one wins,
        // because each later setCurrentRow replaces the earlier one.
        if (device.name == current) deviceList->setCurrentRow(deviceList->count() - 1);
    }
    // When current matched no device, the first row is preselected so that Select acts on
    // something.
    if (deviceList->currentRow() < 0 && !devices_.empty()) deviceList->setCurrentRow(0);
    column->addWidget(deviceList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText("Select");
    // With no devices there is nothing to pick, so Select stays disabled and only Cancel closes
    // the dialog.
    okButton->setEnabled(!devices_.empty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(deviceList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    column->addWidget(buttons);
    resize(360, 240);
}

std::optional<std::string> SelectSourceDialog::selectedDevice() const {
    const int row = deviceList->currentRow();
    // No selection gives row -1, which is turned into nullopt like any other row outside devices_.
    if (row < 0 || row >= int(devices_.size())) return std::nullopt;
    return devices_[std::size_t(row)].name;
}

ScanProgressDialog::ScanProgressDialog(const QString& deviceLabel, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Acquire");
    setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Scanning from " + deviceLabel + " ..."));
    progressBar = new QProgressBar;
    progressBar->setAccessibleName("Scanned");
    // Progress is shown in per cent: a fraction of 0.37 is shown as 37.
    progressBar->setRange(0, 100);
    column->addWidget(progressBar);
    cancelButton = new QPushButton("Cancel");
    connect(cancelButton, &QPushButton::clicked, this, &ScanProgressDialog::cancel);
    column->addWidget(cancelButton, 0, Qt::AlignRight);
    resize(360, 110);
}

std::optional<Image> ScanProgressDialog::scan(scanner::Session& session, const std::string& deviceName) {
    show();
    auto picture = session.scanPage(deviceName, [this](double fraction) {
        if (fraction < 0)
            progressBar->setRange(0, 0);  // length unknown: a busy bar
        else
            progressBar->setValue(int(fraction * 100));
        // Pumping events here lets a click on Cancel or Escape run cancel() during the scan, so
        // the return value below sees it at the next chunk.
        QApplication::processEvents();
        return !cancelled_;
    });
    hide();
    return picture;
}

}  // namespace qm
