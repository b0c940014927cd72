// korvid-dde: sends a macro to a running Korvid ("CLOSE", "pf(123)", "veic(45)", "prop(45)").

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "app/dde/DdeClient.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString service = QStringLiteral("Korvid");
    QString topic = QStringLiteral("ddeKorvid");
    while (args.size() > 1 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--service"))
            service = args.takeFirst();
        else if (option == QLatin1String("--topic"))
            topic = args.takeFirst();
        else
            break;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "uso: korvid-dde [--service Korvid] [--topic ddeKorvid] MACRO\n");
        return 2;
    }
    QString answer;
    switch (kdv::app::sendDdeMacro(service, topic, args.first(), &answer)) {
        case kdv::app::DdeSendResult::Ok:
            return 0;
        case kdv::app::DdeSendResult::Refused:
            std::fprintf(stderr, "%s\n", qPrintable(answer));
            return 1;
        case kdv::app::DdeSendResult::NoServer:
            std::fprintf(stderr, "Korvid não está em execução (%s).\n", qPrintable(service));
            return 3;
        case kdv::app::DdeSendResult::Timeout:
            std::fprintf(stderr, "Korvid não respondeu a tempo.\n");
            return 4;
    }
    return 4;
}
