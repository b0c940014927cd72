// SPDuplicaContingencia: copies contingency rules into a customer and validity date, in one
// transaction; any failure leaves nothing written and reaches the caller as an error.
//
// Each rule listed in pCdRegras (split at pDelimitador) is copied to pCdCli and pDtVigencia with
// a new key from the counter "CDGERRISCOCLI". The copy takes every column of the rule (settings,
// running window, alert texts), stamped with pCdOp and the server time, and always its additional
// security measures and their exchanges, its commands forbidden outside the running window, its
// active speed limits, its alert types by trip-authorization state and its risk areas (those of
// the firm or of the target customer).
//
// With one rule listed and a base name, pQtdeNovasRegras copies are made of it, named base name +
// " " + the sequence counted from pProximoNumeroSeq, padded with zeros to the width typed ("01"
// gives 01, 02, 03). Otherwise each copy keeps its rule's name.
//
// An active copy keeps "Regra de retorno" only while its customer and date have no other active
// return rule.
//
// As the flags ask: pFlProdutos the products permitted to the target customer; pFlOrigens the
// origins; pFlDestinos the destinations. With pFlServicos: pFlEmbarcador the shippers of the
// target customer; pFlTipoRastreador the technology companies serving the target customer (the
// rule's satellite and GPRS texts, without them both are empty) and the command groups whose
// every company serves it; pFlRota the routes of the target customer with their escort and convoy
// stretches. The transporters of pcdTransportadoras (codes joined by ",") are linked to every
// copy; the source rules' own transporter links and the link histories are not copied.
//
// It answers with the copies made: cdGerRiscoCli and dsNomeRegra, in the order made.

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

constexpr int kErroUsuario = 50000;

// What a child table's rows go with: always, or one of the call's flags.
enum Marca : unsigned {
    Sempre = 1,
    Produtos = 2,
    Origens = 4,
    Destinos = 8,
    Embarcadores = 16,
    Tecnologia = 32,
    Rotas = 64,
};

// A child table of the rule: the column holding the rule's key, its own key (none, an identity
// left to the table, or a key drawn from a counter) and which of its rows go with the copy.
struct Filha {
    const char* tabela;
    const char* colunaRegra;
    const char* chave;     // nullptr: the rule's key is part of the table's key
    const char* contador;  // nullptr with a key: an identity
    const char* condicao;  // over the source row S; :CLI is the target customer
    Marca marca;
};

const char* const kRotasDoCliente = "S.cdRota IN (SELECT cdrota FROM ROTACLI WHERE cdcli = :CLI)";

const Filha kFilhas[] = {
    {"GerRiscoCliSegAdicional", "cdGerRiscoCli", nullptr, nullptr, nullptr, Sempre},
    {"GerRiscoCliSegAdicionalTroca", "cdGerRiscoCli", nullptr, nullptr, nullptr, Sempre},
    {"CMDREGRANPERMHORARIO", "CDGERRISCOCLI", "cdCMDRegraNPermHorario", nullptr, nullptr, Sempre},
    {"ControleVelTipoVeic", "cdgerriscocli", "CDCONTROLEVELTIPOVEIC", nullptr, "S.FLATIVO = 1",
     Sempre},
    {"AlertaViolacaoCli", "cdGerRiscoCli", "cdAlertaViolacaoCli", nullptr, nullptr, Sempre},
    {"GerRiscoCliAreaRisco", "cdGerRiscoCli", nullptr, nullptr,
     "S.cdAreaRisco IN (SELECT cdAreaRisco FROM AreaRisco WHERE cdCli IS NULL OR cdCli = :CLI)",
     Sempre},
    {"GerRiscoCliProd", "cdGerRiscoCli", "cdGerRiscoProd", "CDGERRISCOPROD",
     "S.cdProd IN (SELECT cdProd FROM CliProd WHERE cdCli = :CLI)", Produtos},
    {"GerRiscoCliOri", "cdGerRiscoCli", "cdGerRiscoOri", nullptr, nullptr, Origens},
    {"GerRiscoCliDest", "cdGerRiscoCli", "cdGerRiscoDest", "CDGERRISCODEST", nullptr, Destinos},
    {"GerRiscoCliEmb", "cdGerRiscoCli", nullptr, nullptr,
     "S.cdEmbarcador IN (SELECT CDEMBARCADOR FROM EMBARCACLI WHERE CDCLI = :CLI)", Embarcadores},
    {"GERRISCOCLIEMPRAST", "CDGERRISCOCLI", nullptr, nullptr,
     "NOT EXISTS (SELECT 1 FROM CfgGrupoCmdEmpRastr G WHERE G.cdGrupoCmdEmpRastr = "
     "S.CDGRUPOCMDEMPRASTR AND G.cdEmpRastrea NOT IN (SELECT cdEmpRastrea FROM CliEmpRastr WHERE "
     "cdCli = :CLI))",
     Tecnologia},
    {"RotaGerRiscoCli", "cdGerRiscoCli", nullptr, nullptr, kRotasDoCliente, Rotas},
    {"PontosEscolta", "cdGerRiscoCli", "cdPontoEscolta", "CDPONTOESCOLTA", kRotasDoCliente, Rotas},
    {"PontosComboio", "cdGerRiscoCli", "cdPontoComboio", "CDPONTOCOMBOIO", kRotasDoCliente, Rotas},
};

struct Pedido {
    int cliente = 0;
    QDate vigencia;
    QList<int> regras;
    unsigned marcas = Sempre;
    QString nomeBase;
    int proximo = 0;
    int largura = 0;
    int quantidade = 0;
    QVariant operador;
    QList<int> transportadoras;
};

[[noreturn]] void recusa(const QString& texto) {
    throw EngineError(texto, kErroUsuario);
}

QString texto(const QList<ProcParam>& params, const char* nome) {
    return procParam(params, QLatin1String(nome)).toString().trimmed();
}

bool ligado(const QList<ProcParam>& params, const char* nome) {
    return texto(params, nome).toInt() == 1;
}

// The codes of a list text; a piece that is not a code is refused.
QList<int> codigos(const QString& lista, const QString& separador, const QString& oQue) {
    QList<int> l;
    for (const QString& parte :
         lista.split(separador.isEmpty() ? QStringLiteral(",") : separador, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int cd = parte.trimmed().toInt(&ok);
        if (!ok)
            recusa(QStringLiteral("Código de %1 inválido: %2").arg(oQue, parte.trimmed()));
        if (!l.contains(cd))
            l << cd;
    }
    return l;
}

Pedido lePedido(const QList<ProcParam>& params) {
    Pedido p;
    p.cliente = texto(params, "pCdCli").toInt();
    const QString data = texto(params, "pDtVigencia");
    p.vigencia = QDate::fromString(data.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!p.vigencia.isValid())
        recusa(QStringLiteral("Data de vigência inválida: %1").arg(data));
    p.regras = codigos(texto(params, "pCdRegras"),
                       procParam(params, QStringLiteral("pDelimitador")).toString(),
                       QStringLiteral("regra"));
    if (p.regras.isEmpty())
        recusa(QStringLiteral("Nenhuma regra informada para a duplicação."));
    const bool servicos = ligado(params, "pFlServicos");
    const std::pair<const char*, Marca> marcas[] = {
        {"pFlProdutos", Produtos}, {"pFlOrigens", Origens}, {"pFlDestinos", Destinos}};
    for (const auto& [nome, marca] : marcas)
        if (ligado(params, nome))
            p.marcas |= marca;
    const std::pair<const char*, Marca> servico[] = {
        {"pFlEmbarcador", Embarcadores}, {"pFlTipoRastreador", Tecnologia}, {"pFlRota", Rotas}};
    for (const auto& [nome, marca] : servico)
        if (servicos && ligado(params, nome))
            p.marcas |= marca;
    p.operador = procParam(params, QStringLiteral("pCdOp"));
    p.transportadoras = codigos(texto(params, "pcdTransportadoras"), QStringLiteral(","),
                                QStringLiteral("transportadora"));

    p.nomeBase = texto(params, "pNomeNovasRegras");
    if (p.regras.size() != 1 || p.nomeBase.isEmpty()) {
        p.nomeBase.clear();
        return p;
    }
    const QString seq = texto(params, "pProximoNumeroSeq");
    const QString qtde = texto(params, "pQtdeNovasRegras");
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (!digitos.match(seq).hasMatch())
        recusa(QStringLiteral("Próximo número da sequência inválido: %1").arg(seq));
    if (!digitos.match(qtde).hasMatch() || qtde.toInt() < 1)
        recusa(QStringLiteral("Quantidade de novas regras inválida: %1").arg(qtde));
    p.proximo = seq.toInt();
    p.largura = int(seq.size());
    p.quantidade = qtde.toInt();
    return p;
}

QList<QVariantList> linhas(const ExecResult& r) {
    return r.resultSets.isEmpty() ? QList<QVariantList>{} : r.resultSets.first().rows;
}

int novaChave(ProcedureContext& c, const QString& campo) {
    const Params p{{QStringLiteral("C"), campo}};
    if (c.execute(QStringLiteral("UPDATE Contador SET vlContador = vlContador + 1 WHERE nmCampo "
                                 "= :C"),
                  p)
            .rowsAffected < 1)
        c.execute(QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES (:C, 1)"), p);
    return linhas(
               c.execute(QStringLiteral("SELECT vlContador FROM Contador WHERE nmCampo = :C"), p))
        .value(0)
        .value(0)
        .toInt();
}

// Inserts one row built from the columns and values read.
void insere(ProcedureContext& c, const QString& tabela, const QList<Column>& colunas,
            const QVariantList& valores, const QString& omitida = {}) {
    QStringList nomes, marcadores;
    Params p;
    for (int i = 0; i < colunas.size(); ++i) {
        if (colunas[i].name.compare(omitida, Qt::CaseInsensitive) == 0)
            continue;
        nomes << colunas[i].name;
        const QString m = QStringLiteral("C%1").arg(i);
        marcadores << QLatin1Char(':') + m;
        p.set(m, valores.value(i));
    }
    c.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))),
        p);
}

// Who and when of a copied row: the operator's columns take the operator, the inclusion date the
// server time, and what records a later change or removal is left empty.
void carimba(const QList<Column>& colunas, QVariantList& valores, const QVariant& operador,
             const QDateTime& agora) {
    for (int i = 0; i < colunas.size(); ++i) {
        const QString n = colunas[i].name.toLower();
        if (n == QLatin1String("cdop") || n == QLatin1String("cdopincl"))
            valores[i] = operador;
        else if (n == QLatin1String("dtincl"))
            valores[i] = agora;
        else if (n == QLatin1String("dtalter") || n == QLatin1String("cdopexclusao") ||
                 n == QLatin1String("dtexclusao"))
            valores[i] = QVariant();
    }
}

void poe(const ResultSet& rs, QVariantList& valores, const char* coluna, const QVariant& v) {
    const int i = rs.columnIndex(QLatin1String(coluna));
    if (i >= 0)
        valores[i] = v;
}

// A "|a|b|" code text with only the codes in permitidos; none left: empty.
QVariant filtraCodigos(const QVariant& lista, const QSet<int>& permitidos) {
    QStringList ficam;
    for (const QString& parte : lista.toString().split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (permitidos.contains(parte.trimmed().toInt()))
            ficam << parte.trimmed();
    if (ficam.isEmpty())
        return {};
    return QStringLiteral("|") + ficam.join(QLatin1Char('|')) + QLatin1Char('|');
}

void copiaFilhas(ProcedureContext& c, const Pedido& p, int origem, int copia,
                 const QDateTime& agora) {
    for (const Filha& f : kFilhas) {
        if (!(p.marcas & f.marca))
            continue;
        QString sql = QStringLiteral("SELECT * FROM %1 S WHERE S.%2 = :SRC")
                          .arg(QLatin1String(f.tabela), QLatin1String(f.colunaRegra));
        if (f.condicao)
            sql += QStringLiteral(" AND ") + QLatin1String(f.condicao);
        const ExecResult lido = c.execute(
            sql, Params{{QStringLiteral("SRC"), origem}, {QStringLiteral("CLI"), p.cliente}});
        if (lido.resultSets.isEmpty())
            continue;
        const ResultSet& rs = lido.resultSets.first();
        for (QVariantList valores : rs.rows) {
            poe(rs, valores, f.colunaRegra, copia);
            poe(rs, valores, "cdCli", p.cliente);
            carimba(rs.columns, valores, p.operador, agora);
            QString omitida;
            if (f.chave && f.contador)
                poe(rs, valores, f.chave, novaChave(c, QLatin1String(f.contador)));
            else if (f.chave)
                omitida = QLatin1String(f.chave);
            insere(c, QLatin1String(f.tabela), rs.columns, valores, omitida);
        }
    }
}

QSet<int> empresasDoCliente(ProcedureContext& c, int cliente) {
    QSet<int> s;
    for (const QVariantList& l :
         linhas(c.execute(QStringLiteral("SELECT cdEmpRastrea FROM CliEmpRastr WHERE cdCli = :CLI"),
                          Params{{QStringLiteral("CLI"), cliente}})))
        s.insert(l.value(0).toInt());
    return s;
}

bool temRetornoAtivo(ProcedureContext& c, const Pedido& p) {
    return !linhas(c.execute(QStringLiteral("SELECT 1 FROM GerRiscoCli WHERE CdCli = :CLI AND "
                                            "dtVigencia = :DT AND flSituacao = 1 AND "
                                            "flRegraRetorno = 1"),
                             Params{{QStringLiteral("CLI"), p.cliente},
                                    {QStringLiteral("DT"), p.vigencia}}))
                .isEmpty();
}

int copiaRegra(ProcedureContext& c, const Pedido& p, const ResultSet& fonte, QVariantList valores,
               const QString& nome, const QSet<int>& empresas, const QDateTime& agora) {
    const int origem = valores.value(fonte.columnIndex(QStringLiteral("cdGerRiscoCli"))).toInt();
    const int copia = novaChave(c, QStringLiteral("CDGERRISCOCLI"));
    poe(fonte, valores, "cdGerRiscoCli", copia);
    poe(fonte, valores, "CdCli", p.cliente);
    poe(fonte, valores, "dtVigencia", p.vigencia);
    if (!nome.isEmpty())
        poe(fonte, valores, "dsNomeRegra", nome);
    carimba(fonte.columns, valores, p.operador, agora);
    for (const char* coluna : {"dsValidaRastSatelital", "dsValidaRastGPRS"}) {
        const int i = fonte.columnIndex(QLatin1String(coluna));
        valores[i] = (p.marcas & Tecnologia) ? filtraCodigos(valores[i], empresas) : QVariant();
    }
    const int retorno = fonte.columnIndex(QStringLiteral("flRegraRetorno"));
    const bool ativa = valores.value(fonte.columnIndex(QStringLiteral("flSituacao"))).toInt() == 1;
    if (valores.value(retorno).toInt() == 1 && ativa && temRetornoAtivo(c, p))
        valores[retorno] = 0;
    insere(c, QStringLiteral("GerRiscoCli"), fonte.columns, valores);
    copiaFilhas(c, p, origem, copia, agora);
    for (int transp : p.transportadoras)
        c.execute(QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, "
                                 "cdOpIncl, dtIncl, flSituacao) VALUES (:R, :T, :OP, :DT, 1)"),
                  Params{{QStringLiteral("R"), copia},
                         {QStringLiteral("T"), transp},
                         {QStringLiteral("OP"), p.operador},
                         {QStringLiteral("DT"), agora}});
    return copia;
}

ProcResult duplicaContingencia(ProcedureContext& c, QList<ProcParam>& params) {
    const Pedido p = lePedido(params);
    return withWriteLock(c, [&] {
        if (linhas(c.execute(QStringLiteral("SELECT 1 FROM CLIENTE WHERE cdCli = :CLI"),
                             Params{{QStringLiteral("CLI"), p.cliente}}))
                .isEmpty())
            recusa(QStringLiteral("Cliente %1 não encontrado.").arg(p.cliente));
        QDateTime agora =
            linhas(c.execute(QStringLiteral("SELECT GETDATE()"))).value(0).value(0).toDateTime();
        const QSet<int> empresas = empresasDoCliente(c, p.cliente);
        QList<int> copias;
        for (int regra : p.regras) {
            const ExecResult lido =
                c.execute(QStringLiteral("SELECT * FROM GerRiscoCli WHERE cdGerRiscoCli = :R"),
                          Params{{QStringLiteral("R"), regra}});
            if (lido.resultSets.isEmpty() || lido.resultSets.first().rows.isEmpty())
                recusa(QStringLiteral("Regra %1 não encontrada.").arg(regra));
            const ResultSet& fonte = lido.resultSets.first();
            if (p.nomeBase.isEmpty()) {
                copias << copiaRegra(c, p, fonte, fonte.rows.first(), {}, empresas, agora);
                continue;
            }
            for (int i = 0; i < p.quantidade; ++i)
                copias << copiaRegra(
                    c, p, fonte, fonte.rows.first(),
                    p.nomeBase + QLatin1Char(' ') +
                        QStringLiteral("%1").arg(p.proximo + i, p.largura, 10, QLatin1Char('0')),
                    empresas, agora);
        }
        QStringList lista;
        for (int cd : copias)
            lista << QString::number(cd);
        return selectResult(c,
                            QStringLiteral("SELECT cdGerRiscoCli, dsNomeRegra FROM GerRiscoCli "
                                           "WHERE cdGerRiscoCli IN (SELECT * FROM "
                                           "dbo.f_SplitChar(:COPIAS, ',')) ORDER BY cdGerRiscoCli"),
                            Params{{QStringLiteral("COPIAS"), lista.join(QLatin1Char(','))}});
    });
}

}  // namespace

void registerDuplicaContingenciaProcedures(ProcedureRegistry& registry) {
    registry.add(
        QStringLiteral("SPDuplicaContingencia"),
        {QStringLiteral("pCdCli"), QStringLiteral("pDtVigencia"), QStringLiteral("pCdRegras"),
         QStringLiteral("pDelimitador"), QStringLiteral("pFlProdutos"),
         QStringLiteral("pFlOrigens"), QStringLiteral("pFlDestinos"), QStringLiteral("pFlServicos"),
         QStringLiteral("pNomeNovasRegras"), QStringLiteral("pProximoNumeroSeq"),
         QStringLiteral("pQtdeNovasRegras"), QStringLiteral("pCdOp"),
         QStringLiteral("pcdTransportadoras"), QStringLiteral("pFlEmbarcador"),
         QStringLiteral("pFlTipoRastreador"), QStringLiteral("pFlRota")},
        duplicaContingencia);
}

}  // namespace kdv::db
