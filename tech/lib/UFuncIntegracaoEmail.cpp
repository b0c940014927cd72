// The mail queue and the commands that two technologies take by e-mail.
#include <QFile>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UGravaLog.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/ULogIntegracao.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/UFuncIntegracaoInterno.h"
#include "tech/lib/UInternet.h"

namespace kdv::tech {

namespace {

using data::ConnectionFamily;
using data::DataSet;
using namespace detalhe;

// A failure while the queue row is built or written.
class ErroGravaEmail : public std::runtime_error {
public:
    explicit ErroGravaEmail(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

// Surrounding blanks are accepted, but anything else that is not a whole number throws: " 12 "
// gives 12, while "12a" and an empty text do not pass. The field's name goes into the message so
// that the log entry written by GravaEmail tells which value was refused.
int inteiro(const QString& texto, const QString& nome) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErroGravaEmail(QLatin1Char('\'') + texto +
                             QStringLiteral("' não é um valor inteiro ") +
                             QStringLiteral("válido para ") + nome + QLatin1Char('.'));
    return valor;
}

// Reads the whole file into memory. A file that cannot be opened throws, which keeps GravaEmail
// from queueing a message without the attachment it was asked to store.
QByteArray conteudoAnexo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroGravaEmail(QStringLiteral("Não foi possível abrir o arquivo \"") + caminho +
                             QStringLiteral("\": ") + arquivo.errorString());
    return arquivo.readAll();
}

// Where a technology's command mail goes.
struct GatewayEmail {
    QString destinatario;
    QString remetente;
};

// The recipient is prefix, unit code and domain joined with nothing between them. The domain may
// be configured with or without its "@", which is added only when missing; an empty domain stays
// empty, so no lone "@" is left at the end.
GatewayEmail gateway(Tecnologia tecnologia, const QString& cdEndRastr) {
    const NameValueList& p = Parametros();
    QString dominio = p.value(ChaveGatewayEmail(tecnologia, QStringLiteral("Dominio"))).trimmed();
    if (!dominio.isEmpty() && !dominio.startsWith(QLatin1Char('@')))
        dominio.prepend(QLatin1Char('@'));
    return {p.value(ChaveGatewayEmail(tecnologia, QStringLiteral("Prefixo"))).trimmed() +
                cdEndRastr + dominio,
            p.value(ChaveGatewayEmail(tecnologia, QStringLiteral("Remetente"))).trimmed()};
}

// The result tells only whether the mail went out. GravaComandoEmail keeps its own failures to
// itself, so a queue row that could not be written still leaves true here.
bool enviaEmailTecnologia(Tecnologia tecnologia, const QString& cdEndRastr,
                          const QString& dsComando, const QString& corpo, int cdOp) {
    const int cdEmpRastrea = CodigoEmpresa(tecnologia);
    if (enviaEmailGateway(tecnologia, cdEndRastr, corpo)) {
        GravaComandoEmail(dsComando, cdOp, cdEmpRastrea, cdEndRastr);
        return true;
    }
    // The queue shows only commands that went out; the monitoring tells the operators this one
    // did not.
    try {
        // The empty plate leaves the search on company and unit code alone. An error in the search
        // or in the note is dropped, because the caller must still get the plain false for the
        // mail.
        if (const auto m = monitoracaoDoRastreador(cdEmpRastrea, cdEndRastr, QString(),
                                                   Situacoes::NaoCanceladas))
            notaNaoEnviado(m->cdMonit, dsComando);
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace

namespace detalhe {

bool enviaEmailGateway(Tecnologia tecnologia, const QString& cdEndRastr, const QString& corpo) {
    const GatewayEmail g = gateway(tecnologia, cdEndRastr);
    // The fallback host is tried only when the first host returned false, so a unit does not get
    // the same command twice from one successful call.
    return EnviaEmailSMTP(BuscaServidorSMTP(), QString(), g.destinatario, g.remetente, corpo) ||
           EnviaEmailSMTP(ConfiguracaoSmtpInstalacao().servidorReserva, QString(), g.destinatario,
                          g.remetente, corpo);
}

LinhaEmail gravaLinhaEmail(const QString& dsComando, int cdOp, int cdEmpRastrea,
                           const QString& cdEndRastr, RotaFila rota) {
    // The route picks the connection for the vehicle read, and the same route is handed to
    // GravaLinhaCmdVeic below. Only DbMaiusculasMostra works on the BDE side; any other route
    // reads through ADO.
    const bool db = rota == RotaFila::DbMaiusculasMostra;
    DataSet veiculo(db ? ConnectionFamily::Bde : ConnectionFamily::Ado,
                    db ? lib::conexaoDb().name() : lib::conexaoAdoGeral().name());
    const QString sql = QStringLiteral(
        "SELECT cdveic FROM VEICULO (NOLOCK) WHERE cdemprastrea = :CDEMPRASTREA AND cdenderrastr "
        "= :CDENDERRASTR");
    const db::Params params{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea},
                            {QStringLiteral("CDENDERRASTR"), cdEndRastr}};
    // The select helper has to match the family the data set was created with, hence the same flag
    // decides both.
    const bool lido =
        db ? SelectSQL(veiculo, sql, true, params) : AdoSelectSQL(veiculo, sql, true, params);
    if (!lido || veiculo.isEmpty())
        return LinhaEmail::SemVeiculo;
    LinhaCmdVeic linha;
    // If several vehicles carry the same company and unit code, the row is written for the first
    // one returned; the query sets no order.
    linha.cdVeic = veiculo.field(0)->value();
    linha.CdOp = cdOp;
    linha.flsituacao = 1;
    linha.dsComando = dsComando;
    return GravaLinhaCmdVeic(linha, rota) ? LinhaEmail::Gravada : LinhaEmail::Falhou;
}

}  // namespace detalhe

// Builds the parameter name from the technology's name without its spaces: a technology named "A
// B" with the item "Dominio" gives "EmailABDominio". Renaming a technology therefore changes the
// keys under which its gateway is looked up.
QString ChaveGatewayEmail(Tecnologia tecnologia, const QString& item) {
    return QStringLiteral("Email") + NomeTecnologia(tecnologia).remove(QLatin1Char(' ')) + item;
}

bool GravaEmail(const QString& remetente, const QString& destinatarios, const QString& copia,
                const QString& assunto, const QString& corpo, const QString& caminhoAnexo,
                const QString& modulo, const QString& flFormato, bool guardaAnexo) {
    // A code below 1 means no number was obtained. The method then leaves before the try block, so
    // this failure writes no log entry here.
    const int cdEmail = lib::BuscaID(QStringLiteral("Contador"), QStringLiteral("cdEmail"));
    if (cdEmail < 1)
        return false;
    // Kept as text and converted only inside the try block: a user code that is not a number then
    // ends as a logged failure instead of an exception in the caller.
    const QString cdOp = CodigoUsuario().toString();
    // Declared outside the try block because the log text in the handler needs it. It is still
    // invalid there when reading the server's time is what failed.
    QDateTime dtIncl;
    try {
        dtIncl = DataHoraServidor();
        // Nulls that carry a type, so the text and the binary parameter keep their kind even when
        // there is no value.
        const QVariant textoNulo{QMetaType(QMetaType::QString)};
        const QVariant blobNulo{QMetaType(QMetaType::QByteArray)};
        // The attachment is queued in one of two ways. With guardaAnexo the file's bytes go to
        // arAnexo and the path column is null; without it only the path is stored and the file is
        // not opened. The conversions run while this list is built, so a bad value stops the
        // method before the insert.
        db::Params p{
            {QStringLiteral("pCdEmail"), cdEmail},
            {QStringLiteral("pDsDe"), remetente},
            {QStringLiteral("pDsPara"), destinatarios},
            {QStringLiteral("pDsCopia"), copia},
            {QStringLiteral("pDsAssunto"), assunto},
            {QStringLiteral("pDstexto"), corpo},
            {QStringLiteral("pDsArqAnexos"), guardaAnexo ? textoNulo : caminhoAnexo},
            {QStringLiteral("pDsModulo"), modulo},
            {QStringLiteral("pDtIncl"), dtIncl},
            {QStringLiteral("pCdOp"), inteiro(cdOp, QStringLiteral("CdOp"))},
            {QStringLiteral("pFlFormato"), inteiro(flFormato, QStringLiteral("flFormato"))},
            {QStringLiteral("pflsituacao"), 0},
            {QStringLiteral("arAnexo"),
             guardaAnexo ? QVariant(conteudoAnexo(caminhoAnexo)) : blobNulo}};
        lib::conexaoAdoGeral().execute(
            QStringLiteral("Insert into EnvioEmail (cdEmail, dsDe, dsPara, dsCopia, dsAssunto, "
                           "dsTexto, dsArqAnexos, dsModulo, dtIncl, CdOp, flFormato, "
                           "flsituacao,arAnexo)Values (:pCdEmail, :pDsDe, :pDsPara, :pDsCopia, "
                           ":pDsAssunto, :pDstexto, :pDsArqAnexos, :pDsModulo, :pDtIncl, :pCdOp, "
                           ":pFlFormato, :pflsituacao,:arAnexo)"),
            p);
        // True means the row is in the queue with flsituacao 0, not that the message was
        // delivered.
        return true;
    } catch (const std::exception& e) {
        const QString mensagem = lib::mensagemErro(e);
        registra(0, QStringLiteral("GravaEmail"),
                 QStringLiteral("Erro ocorrido ao efetuar INSERT na tabela ENVIOEMAIL. Exceção: ") +
                     mensagem + QStringLiteral(". Parametros: ") + QStringLiteral(" cdEmail => ") +
                     QString::number(cdEmail) + QStringLiteral(" dsDe => ") + remetente +
                     QStringLiteral(" dsPara => ") + destinatarios +
                     QStringLiteral(" dsCopia => ") + copia + QStringLiteral(" dsAssunto => ") +
                     assunto + QStringLiteral(" dsTexto => ") + corpo +
                     QStringLiteral(" dsArqAnexos => ") + caminhoAnexo +
                     QStringLiteral(" dsModulo => ") + modulo + QStringLiteral(" dtIncl => ") +
                     lib::textoDataHora(dtIncl) + QStringLiteral(" CdOp => ") + cdOp +
                     QStringLiteral(" flFormato => ") + flFormato +
                     QStringLiteral(" flSituacao => 0"),
                 lib::kAcaoDesenvolvimentoCdLog);
        // The second trace goes to a file, which does not depend on the database that may have
        // just failed. A log file that cannot be written must not replace the false result with an
        // exception.
        try {
            GravaLogArquivo(QStringLiteral("GravaEmail.log"), mensagem, assunto);
        } catch (const LogFileError&) {
        }
        return false;
    }
}

void GravaComandoEmail(const QString& dsComando, int cdOp, int cdEmpRastrea,
                       const QString& cdEndRastr) {
    try {
        // A missing vehicle is treated like a written row: both end quietly. Only a vehicle that
        // was found but whose row was not written goes on to the monitoring note.
        if (gravaLinhaEmail(dsComando, cdOp, cdEmpRastrea, cdEndRastr, RotaFila::AdoMaiusculas) !=
            LinhaEmail::Falhou)
            return;
        if (const auto m = monitoracaoDoRastreador(cdEmpRastrea, cdEndRastr, QString(),
                                                   Situacoes::NaoCanceladas))
            notaNaoEnviado(m->cdMonit, dsComando);
    } catch (const std::exception&) {
    }
}

QString BuscaServidorSMTP() {
    QString host = ConfiguracaoSmtpInstalacao().servidorPadrao;
    DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
    // The first row of param_orb takes precedence over the installation's host. When the read
    // fails or the table is empty, the configured host stays.
    if (SelectSQL(q, QStringLiteral("select dsEndServSmtp from param_orb (nolock) "), true) &&
        !q.isEmpty())
        host = q.field(0)->asString();
    return host;
}

bool EnviaEmailTRM(const QString& cdEndRastr, const QString& dsComando, const QString& corpo,
                   int cdOp) {
    return enviaEmailTecnologia(Tecnologia::Trm, cdEndRastr, dsComando, corpo, cdOp);
}

bool EnviaEmailGuardianCar(const QString& cdEndRastr, const QString& dsComando,
                           const QString& corpo, int cdOp) {
    return enviaEmailTecnologia(Tecnologia::GuardianCar, cdEndRastr, dsComando, corpo, cdOp);
}

}  // namespace kdv::tech
