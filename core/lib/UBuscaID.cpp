/*
 * Draws counter values by calling a stored procedure and reading the column NovoCod from its
 * answer. BuscaID and BuscaFaixaID share one retry loop, steered by a Forma that names the
 * connection and the log texts; a try that throws is logged and followed by a pause. BuscaIDUmaVez
 * uses neither the loop nor the log. The pause is a single function shared by the whole process,
 * so it must not be swapped while another thread is drawing.
 */
#include "core/lib/UBuscaID.h"

#include <QThread>

#include "core/lib/UConexoes.h"
#include "core/lib/UGravaLog.h"
#include "core/lib/ULogIntegracao.h"

namespace kdv::lib {

namespace {

constexpr int kTentativas = 5;
constexpr int kPausaMs = 3000;
const QString kArquivoLog = QStringLiteral("BuscaID.log");
const QString kAcaoBuscaID =
    QStringLiteral("Entrar em contao com o desenvolvimento informando o cdLog.");

// The sleep is set up on the first call; the reference returned lets setPausaBuscaID replace it in
// place.
PausaBuscaID& pausa() {
    static PausaBuscaID p = [](int ms) { QThread::msleep(ms); };
    return p;
}

// The two forms differ in connection, routine numbers, texts and the order of their records.
struct Forma {
    // A function rather than a reference, so the connection is looked up at each draw, inside the
    // try, and not while the static objects are being built.
    db::Connection& (*conexao)();
    QString rotinaTentativa;
    QString rotinaGeral;
    QString excecaoGeral;
    bool arquivoPrimeiro;
};

const Forma kUnidac{&conexaoUnidac, QStringLiteral("vrFuncDBV5.BuscaID - 3"),
                    QStringLiteral("vrFuncDBV5.BuscaID - 4"),
                    QStringLiteral("Erro geral ocorrido na segunda rotina BuscaID. Exceção: "),
                    true};
const Forma kAdo{&conexaoAdoGeral, QStringLiteral("vrFuncDBV5.BuscaID - 1"),
                 QStringLiteral("vrFuncDBV5.BuscaID - 2"),
                 QStringLiteral("Erro geral ocorrido na primeira rotina BuscaID. Exceção: "),
                 false};

// One failure leaves two records: the short mensagem goes to the file, the longer excecao to the
// integration log.
void registra(const Forma& f, const QString& assunto, const QString& rotina, const QString& excecao,
              const QString& mensagem) {
    auto arquivo = [&] { GravaLogArquivo(kArquivoLog, assunto, mensagem); };
    auto linha = [&] { InsereLogIntegracao(0, rotina, QString(), excecao, kAcaoBuscaID); };
    if (f.arquivoPrimeiro) {
        arquivo();
        linha();
    } else {
        linha();
        arquivo();
    }
}

QString parametros(const QString& tabela, const QString& campo) {
    return QStringLiteral(". Parametros: pstrNomeTab => ") + tabela +
           QStringLiteral(" pstrNomeCampo => ") + campo;
}

// Result sets without the column are skipped and the first one that has it decides. If that one
// has no rows, the search stops and ends in the same error as a missing column.
int novoCodigo(const db::ProcResult& r) {
    for (const db::ResultSet& rs : r.resultSets) {
        const int col = rs.columnIndex(QStringLiteral("NovoCod"));
        if (col < 0)
            continue;
        if (rs.rows.isEmpty())
            break;
        bool ok = false;
        const int n = rs.rows.first().value(col).toInt(&ok);
        // An unreadable value must be an error here: toInt gives 0 for it, which would pass for an
        // answer of the procedure.
        if (!ok)
            throw db::DatabaseError(QStringLiteral("NovoCod não é um número inteiro"));
        return n;
    }
    throw db::DatabaseError(QStringLiteral("Field 'NovoCod' not found"));
}

// Gives the first value of 1 or more, otherwise what the last try left. Two errors followed by 57
// give two pauses of 3 seconds and the result 57; five errors spend 15 seconds in pauses and give
// -2.
int buscaID(const Forma& f, const QString& tabela, const QString& campo, int quantidade = 1) {
    int resultado = -2;
    try {
        db::Connection& conexao = f.conexao();
        if (!conexao.isOpen())
            conexao.open();
        for (int tentativa = 1; tentativa <= kTentativas; ++tentativa) {
            QList<db::ProcParam> params{{QStringLiteral("Campo"), campo},
                                        {QStringLiteral("inc"), quantidade}};
            try {
                resultado = novoCodigo(conexao.callProcedure(QStringLiteral("BuscaID;1"), params));
                // A negative answer waits before the next try; zero is tried again at once.
                if (resultado < 0)
                    pausa()(kPausaMs);
            } catch (const std::exception& e) {
                // Keeps a negative answer of an earlier try from being returned after this error.
                resultado = -2;
                const QString msg = mensagemErro(e);
                registra(f,
                         QStringLiteral("Erro no BuscaID (Tentativa ") +
                             QString::number(tentativa) + QStringLiteral(") "),
                         f.rotinaTentativa,
                         QStringLiteral("Erro ocorrido ao efetuar open na query e passar o "
                                        "NovoCod para o Result. Exceção: ") +
                             msg + parametros(tabela, campo),
                         msg);
                pausa()(kPausaMs);
            }
            if (resultado >= 1)
                break;
        }
    } catch (const std::exception& e) {
        // A connection that cannot be obtained or opened ends here, without another try.
        const QString msg = mensagemErro(e);
        registra(f, QStringLiteral("Erro no BuscaID : "), f.rotinaGeral,
                 f.excecaoGeral + msg + parametros(tabela, campo), msg);
        resultado = -2;
    }
    return resultado;
}

}  // namespace

int BuscaID(const QString& tabela, const QString& campo) {
    return buscaID(kUnidac, tabela, campo);
}

int BuscaFaixaID(const QString& tabela, const QString& campo, int quantidade) {
    return buscaID(kUnidac, tabela, campo, quantidade);
}

// The unnamed parameter only selects this overload, and with it the kAdo form.
int BuscaID(const QString& tabela, const QString& campo, QObject*) {
    return buscaID(kAdo, tabela, campo);
}

int BuscaIDUmaVez(const QString& campo) {
    db::Connection& conexao = conexaoUnidac();
    if (!conexao.isOpen())
        conexao.open();
    QList<db::ProcParam> params{{QStringLiteral("Campo"), campo}, {QStringLiteral("inc"), 1}};
    return novoCodigo(conexao.callProcedure(QStringLiteral("BuscaID;1"), params));
}

// Pass the returned function back in to restore the former pause. nova must not be empty, since
// calling an empty std::function throws.
PausaBuscaID setPausaBuscaID(PausaBuscaID nova) {
    PausaBuscaID antiga = std::move(pausa());
    pausa() = std::move(nova);
    return antiga;
}

}  // namespace kdv::lib
