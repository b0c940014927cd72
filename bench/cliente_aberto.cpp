// The client as an operator leaves it open during the day, for the start benchmark's memory
// figure: started as Korvid starts (operator 1, DEMO, handed over), the trip-authorization
// consult (F1) searched by a horse plate, the route viewer of trip 606 with its web map loaded,
// the customer register on customer 101 (as its sibling module opens it) and the vector map.
// With everything up it prints, one per line, "pico <kB>" (this process's peak resident set)
// and "arvore <kB>" (resident sets of this process and of the browser's sub-processes, summed),
// then ends. Any step that fails prints "falha <step>" and ends with 1.

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/AbreJanela.h"
#include "app/Arranque.h"
#include "app/KdvApplication.h"
#include "app/MPrincPas.h"
#include "app/Repasse.h"
#include "core/data/ModulosDados.h"
#include "platform/browser/BrowserView.h"
#include "platform/data/DataSet.h"
#include "platform/forms/MdiHost.h"
#include "trips/UConsViag.h"

namespace {

[[noreturn]] void falha(const char* passo) {
    std::printf("falha %s\n", passo);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            std::printf("  janela %s \"%s\"\n", w->metaObject()->className(),
                        qPrintable(w->windowTitle()));
    std::fflush(stdout);
    std::_Exit(1);
}

// A line "<campo>: <n> kB" of /proc/<pid>/status, in kB; 0 when absent.
long statusKb(const QString& pid, const char* campo) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(chave.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The parent of a process, from /proc/<pid>/stat (the field after the name in parentheses).
QString pai(const QString& pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const qsizetype fim = stat.lastIndexOf(')');
    return fim < 0 ? QString() : QString::fromLatin1(stat.mid(fim + 2).split(' ').value(1));
}

// Resident set of this process and all its descendants, in kB.
long residenteDaArvore() {
    const QStringList todos = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    QStringList arvore{QString::number(::getpid())};
    for (bool achou = true; achou;) {
        achou = false;
        for (const QString& p : todos)
            if (!arvore.contains(p) && arvore.contains(pai(p))) {
                arvore << p;
                achou = true;
            }
    }
    long total = 0;
    for (const QString& p : arvore)
        total += statusKb(p, "VmRSS");
    return total;
}

// Runs the event loop until `pronto` holds, at most `ms` milliseconds.
bool espera(const std::function<bool()>& pronto, int ms) {
    QElapsedTimer t;
    t.start();
    while (!pronto()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ::usleep(10000);
    }
    return true;
}

template <class T>
T* janelaDaClasse(const char* classe) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(classe))
            return static_cast<T*>(w);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (::geteuid() == 0)  // the browser's sandbox cannot start as root
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    KdvApplication app(argc, argv);
    QString erro;
    if (!kdv::app::preparaPrograma(QDir::currentPath(), &erro))
        falha("instalacao");
    auto modulos = std::make_unique<kdv::data::ModulosDados>();
    if (!kdv::app::identifyOperator(
            {QStringLiteral("Korvid"), QStringLiteral("1"), QStringLiteral("DEMO")},
            [] { return false; }))
        falha("operador");
    auto principal = std::make_unique<TfrmModPrincPas>();
    principal->show();

    // F1, the consult searched by the horse plate of monitoring 2001
    principal->actConsAutEmb->trigger();
    auto* consulta = kdv::forms::MdiHost::current()->findLast<TfrmConsAutEmb>();
    if (!consulta)
        falha("consulta");
    consulta->dfCavalo->setText(QStringLiteral("ABC1D23"));
    consulta->pbPesquisa->click();
    if (!consulta->QueryCons->locate({QStringLiteral("cdViag")}, {606}))
        falha("viagem 606");

    // Once the route viewer runs modally: its web map, the customer and the vector map. The
    // check never waits itself: the viewer is made inside event loops of its own opening.
    QTimer vigia;
    QElapsedTimer desde;
    desde.start();
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* visualizador = janelaDaClasse<QWidget>("TFrmVisualRotasNew");
        if (!visualizador || QApplication::activeModalWidget() != visualizador) {
            if (desde.elapsed() > 30000)
                falha("visualizador");
            return;
        }
        vigia.stop();
        // the web map's page up and answering
        for (auto* web : visualizador->findChildren<kdv::browser::BrowserView*>())
            if (!web->runScriptAndWait(QStringLiteral("1"), 20000).ok())
                falha("mapa web");
        QString motivo;
        QWidget* cliente = kdv::app::abreJanela(QStringLiteral("TfrmCadCliente"),
                                                {{"FlModo", QStringLiteral("C")},
                                                 {"CdCliConsulta", QStringLiteral("101")},
                                                 {"CodModulo", QStringLiteral("20")}},
                                                &motivo);
        if (!cliente)
            falha("cliente 101");
        QWidget* mapa = kdv::app::abreJanela(QStringLiteral("TfrmMapaPonto"), {}, &motivo);
        if (!mapa)
            falha("mapa vetorial");
        espera([] { return false; }, 3000);  // everything painted and settled
        const long arvore = residenteDaArvore();
        std::printf("pico %ld\narvore %ld\n", statusKb(QStringLiteral("self"), "VmHWM"), arvore);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                std::printf("  janela %s \"%s\"\n", w->metaObject()->className(),
                            qPrintable(w->windowTitle()));
        std::fflush(stdout);
        std::_Exit(0);
    });
    vigia.start(100);
    consulta->bbVisualRotas->click();
    falha("visualizador fechado");
}
