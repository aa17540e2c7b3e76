#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "about/product_icon.h"
#include "app/application.h"
#include "app/data_location.h"
#include "app/launch_arguments.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
    // The arguments are read before the toolkit starts, so that --help and
    // --version work without a display and the toolkit's own options are
    // not taken.
    qm::LaunchArguments launch;
    try {
        launch = qm::parseLaunchArguments({argv + 1, argv + argc});
    } catch (const qm::LaunchError& error) {
        std::fprintf(stderr, "quillmount: %s\nTry 'quillmount --help' for more information.\n", error.what());
        return 2;
    }
    if (launch.action == qm::LaunchArguments::Action::ShowHelp) {
        std::fputs(qm::launchHelpText().c_str(), stdout);
        return 0;
    }
    if (launch.action == qm::LaunchArguments::Action::ShowVersion) {
        std::puts("quillmount " QUILLMOUNT_VERSION);
        return 0;
    }

    int toolkitArgc = 1;
    qm::Application app(toolkitArgc, argv);
    QApplication::setWindowIcon(QIcon(qm::drawProductIcon(128)));
    QGuiApplication::setDesktopFileName(QUILLMOUNT_APP_ID);
    const std::filesystem::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    qm::TfFrame window(qm::findDataDir(exeDir));
    window.show();
    if (launch.file) {
        // Once the window is up, as if the user had chosen the file with Open
        // (whose dialog gives whole paths, shown in the caption).
        const QString file = QFileInfo(QString::fromStdString(*launch.file)).absoluteFilePath();
        QTimer::singleShot(0, &window, [&window, file] { window.openDocument(file); });
    }
    return app.exec();
}
