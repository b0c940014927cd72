// korvid-janela: opens a window that only a sibling module of the suite opens, as that module
// does, for an operator checking it by hand.

#include <QPointer>
#include <QWidget>
#include <cstdio>

#include "app/AbreJanela.h"
#include "app/Arranque.h"
#include "app/KdvApplication.h"
#include "app/RegistraJanelasSubsistemas.h"
#include "app/Repasse.h"
#include "core/data/EncerraAplicacao.h"
#include "core/data/ModulosDados.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/forms/WindowRegistry.h"

namespace {

// The help text below lists these same numbers, so a change here must be made there too.
enum Saida {
    kFechada = 0,
    kSemInstalacao = 1,
    kUsoIncorreto = 2,
    kOperadorRecusado = 3,
    kJanelaRecusada = 4,
};

constexpr const char* kUsoCurto =
    "uso: korvid-janela [--operador CÓDIGO NOME] [--chama MÉTODO ...] CLASSE [campo=valor ...]\n"
    "     korvid-janela --help\n";

constexpr const char* kAjuda =
    "\n"
    "Abre a janela da CLASSE como os módulos irmãos do Korvid a abrem: entra com o operador\n"
    "(código e nome de acesso de um operador ativo, como o repasse de \"./kdv run 1 DEMO\";\n"
    "sem --operador, o DEMO da demonstração), cria a janela pelo nome da classe, grava os\n"
    "campos publicados dados (CodModulo, CdCliConsulta, FlModo, ...), chama o Inicializa\n"
    "quando a classe o tem, mostra a janela e fica até ela ser fechada. Com --chama, chama\n"
    "em vez do Inicializa o método que o módulo chama (CarregaRegra, CarregaPosicoes, ...).\n"
    "\n"
    "Instalação: a pasta de KDV_PROGRAM_DIR; sem ela, a pasta demo/ do projeto, criada como\n"
    "o ./kdv run a cria quando falta.\n"
    "\n"
    "Exemplo (o cliente 101 no cadastro de clientes):\n"
    "  korvid-janela TfrmCadCliente FlModo=C CdCliConsulta=101 CodModulo=20\n"
    "As áreas de risco da regra 204 do cliente 102:\n"
    "  korvid-janela --chama CarregaRegra TFrmAreaRiscoConting CdCliente=102 CdGerRiscoCli=204\n"
    "\n"
    "Códigos de saída:\n"
    "  0  a janela foi aberta e fechada\n"
    "  1  a instalação não pôde ser criada ou lida\n"
    "  2  uso incorreto\n"
    "  3  o operador não foi aceito\n"
    "  4  classe desconhecida, campo que a janela não publica, valor que ele não aceita ou\n"
    "     método que ela não tem\n"
    "\n"
    "Classes registradas:\n";

// Returns the exit code so that main can report and leave in one statement.
int usoIncorreto(const QString& motivo) {
    std::fprintf(stderr, "korvid-janela: %s\n%s", qPrintable(motivo), kUsoCurto);
    return kUsoIncorreto;
}

}  // namespace

// Everything that needs no display comes first, so help and usage errors also work on a bare
// terminal. After that each step relies on the one before: application object, installation, data
// modules, operator, rights, window.
int main(int argc, char** argv) {
    QStringList args;
    // Read from argv directly, since no application object exists yet to supply the arguments.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString codigo = QStringLiteral("1");
    QString nome = QStringLiteral("DEMO");
    QStringList metodos;
    // Options are read only before the class name; the first argument without a leading "-" ends
    // the loop. "--chama CarregaRegra TFrmAreaRiscoConting CdCliente=102" leaves one method, then
    // the class, then one field. An option typed after the class would be read as a field.
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
        const QString opcao = args.takeFirst();
        if (opcao == QLatin1String("--"))
            break;
        if (opcao == QLatin1String("--help") || opcao == QLatin1String("-h")) {
            // Listing the classes needs only their registration, so help does without the
            // installation. preparaPrograma registers them on the normal path, which this branch
            // never reaches.
            kdv::app::registraJanelasSubsistemas();
            QStringList classes = kdv::forms::WindowRegistry::classNames();
            classes.sort(Qt::CaseInsensitive);
            std::printf("%s%s  %s\n", kUsoCurto, kAjuda, qPrintable(classes.join("\n  ")));
            return kFechada;
        }
        if (opcao == QLatin1String("--chama")) {
            if (args.isEmpty())
                return usoIncorreto(QStringLiteral("--chama pede o nome do método."));
            // Each use adds one name, and the methods are later called in that order.
            metodos << args.takeFirst();
            continue;
        }
        if (opcao != QLatin1String("--operador"))
            return usoIncorreto(QStringLiteral("opção desconhecida: %1.").arg(opcao));
        if (args.size() < 2)
            return usoIncorreto(QStringLiteral("--operador pede o código e o nome de acesso."));
        codigo = args.takeFirst();
        nome = args.takeFirst();
    }
    if (args.isEmpty())
        return usoIncorreto(QStringLiteral("falta a classe da janela."));
    const QString classe = args.takeFirst();
    QList<kdv::app::CampoJanela> campos;
    QString erro;
    // With nothing after the class the list is empty, which is valid: the window opens with no
    // field written.
    if (!kdv::app::leCampos(args, &campos, &erro))
        return usoIncorreto(erro);

    // Tested before the application object is made, because Qt ends the process itself when it
    // cannot connect to a display.
    if (!kdv::app::temTela()) {
        std::fprintf(stderr,
                     "korvid-janela: sem tela. Inicie uma, por exemplo com\n"
                     "  xvfb-run -a build/app/korvid-janela ...\n");
        return kUsoIncorreto;
    }
    // Qt keeps a reference to argc and the argv pointer, so both must outlive this object; as
    // main's own parameters they do.
    KdvApplication app(argc, argv);
    // The demo folder is only the default: preparaPrograma ignores it when KDV_PROGRAM_DIR is set.
    if (!kdv::app::preparaPrograma(QStringLiteral(KDV_PASTA_DEMO), &erro)) {
        std::fprintf(stderr, "korvid-janela: a instalação não pôde ser criada: %s\n",
                     qPrintable(erro));
        return kSemInstalacao;
    }
    // Declared after the application object, so it is destroyed before it.
    kdv::data::ModulosDados modulos;
    // A request to end that is pending once the modules are made gives exit code 1, and no
    // operator is tried.
    if (kdv::data::EncerramentoPedido())
        return kSemInstalacao;
    if (!kdv::app::acceptHandOver(codigo, nome)) {
        std::fprintf(stderr, "korvid-janela: %s (%s) não é um operador ativo desta instalação.\n",
                     qPrintable(codigo), qPrintable(nome));
        return kOperadorRecusado;
    }
    // Each sibling module reads the rights of its own system; standing in for all of them, the
    // tool reads every right of the operator's group.
    kdv::CarregaDireitosAcesso(codigo, QString());

    // A QPointer, because a window may delete itself on closing; it then turns null instead of
    // dangling.
    QPointer<QWidget> janela = kdv::app::abreJanela(classe, campos, &erro, metodos);
    if (!janela) {
        std::fprintf(stderr, "korvid-janela: %s\n", qPrintable(erro));
        return kJanelaRecusada;
    }
    const int resultado = app.exec();
    // Deletes a window that was merely hidden on closing, while the data modules still exist; for
    // one already gone the pointer is null and delete does nothing.
    delete janela.data();
    return resultado;
}
