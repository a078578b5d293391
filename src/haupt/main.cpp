// Program start: the command line, the application object, the main window, the info window
// and the start-number dialog, the message loop; at the end the windows go in reverse order.

#include "forms/info.h"
#include "forms/zahl.h"
#include "haupt/application.h"
#include "haupt/commandline.h"
#include "haupt/haupt.h"
#include "platform/sessionend.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // A logout's signal is an ordinary end from the first moment on.
    sessionend::listenFromStart();
    // Read before the application object, which needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = readCommandLine(arguments);
    if (command.action != CommandLine::Run) {
        const bool refused = command.action == CommandLine::Refuse;
        std::fputs(command.text.toLocal8Bit().constData(), refused ? stderr : stdout);
        return refused ? refusedCommandLineStatus : 0;
    }
    if (const QString missing = missingDisplay(arguments, QProcessEnvironment::systemEnvironment()); !missing.isEmpty()) {
        std::fputs(missing.toLocal8Bit().constData(), stderr);
        return noDisplayStatus;
    }
    auto guard = std::make_unique<UnreachableDisplayGuard>(arguments);
    Application app(argc, argv);
    guard.reset();
    sessionend::endEveryLoopWhenRequested();
    auto Form1 = std::make_unique<TForm1>();
    auto Form2 = std::make_unique<TForm2>(Form1->Ton1, Form1.get());
    auto Form3 = std::make_unique<TForm3>(Form1->MaskEdit1, Form1->RxSlider1, Form1.get());
    Form1->setDialogs(Form2.get(), Form3.get());
    Form1->show();
    const int result = sessionend::runEventLoop();
    Form1->setDialogs(nullptr, nullptr);
    Form3.reset();
    Form2.reset();
    Form1.reset();
    return result;
}
