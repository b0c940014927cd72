// The e-mail notice of a non-conformity: who receives it, when it may go, and its HTML body,
// queued in the mail queue for the outside mail service.
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "core/lib/AppIdentity.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UTexto.h"
#include "platform/base/MessageService.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tech/lib/UFuncIntegracaoInterno.h"

namespace kdv::tech {

namespace {

using data::ConnectionFamily;
using data::DataSet;
using namespace detalhe;

// A read that failed: the select helper has logged and shown it.
struct LeituraFalhou {};

// A new ADO query on AdoDbGeral holding the statement's rows.
class Consulta {
public:
    // A failed read leaves through an exception, so the code below can chain reads without testing
    // each one; EnviaEmailNConf turns it into false. A read that finds no rows is not a failure
    // and gives an object whose vazia() is true.
    Consulta(const QString& sql, const db::Params& params)
        : q_(ConnectionFamily::Ado, lib::conexaoAdoGeral().name()) {
        if (!AdoSelectSQL(q_, sql, true, params))
            throw LeituraFalhou();
    }
    bool vazia() const { return q_.isEmpty(); }
    // The field's text; empty for NULL or when there is no row.
    QString texto(const char* campo) const {
        return vazia() ? QString() : q_.fieldByName(QLatin1String(campo)).asString();
    }
    // Gives a null variant when there is no row, which is why nulo() answers true both for a NULL
    // column and for an empty result. Code that must tell the two apart has to ask vazia().
    QVariant valor(const char* campo) const {
        return vazia() ? QVariant() : q_.fieldByName(QLatin1String(campo)).value();
    }
    bool nulo(const char* campo) const { return valor(campo).isNull(); }
    // Lets the caller step through the rows; the other accessors read only the current one, which
    // is the first unless somebody moves it.
    DataSet& dados() { return q_; }

private:
    DataSet q_;
};

void aviso(const QString& texto) {
    ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção!"), texto);
}

// The test of ok matters for code 0: toInt also returns 0 for an empty or non-numeric text, and
// without the test a blank setting would match class 0.
bool ehCodigo(const QString& texto, int codigo) {
    bool ok = false;
    return texto.trimmed().toInt(&ok) == codigo && ok;
}

// Whether the class is one of the codes of the list, whatever separates them: class 1 is not in
// "10;11".
bool listaTemClasse(const QString& lista, int classe) {
    // Splits at every run of non-digits, so "10; 11" gives "10" and "11". A minus sign is a
    // separator too, which means the class -1, used for a type without a class, is not found in
    // any list.
    static const QRegularExpression separador(QStringLiteral("[^0-9]+"));
    for (const QString& codigo : lista.split(separador, Qt::SkipEmptyParts))
        if (ehCodigo(codigo, classe))
            return true;
    return false;
}

// A value placed in the notice's HTML.
QString html(QString texto) {
    // The ampersand must be replaced first. Done later, it would hit the entities just written,
    // and "<" would end up as "&amp;lt;" instead of "&lt;".
    texto.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    texto.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    texto.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    texto.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return texto;
}

// The carrier's addresses not yet among the recipients (letter case ignored) are added after
// them; both lists are cut at ",".
QString juntaEnderecos(const QString& destinatarios, const QString& daTransportadora) {
    // Only the comma cuts the lists. An entry that holds two addresses joined by ";" is handled as
    // a single address and is compared as a whole.
    QStringList lista;
    QStringList novos;
    SeparaTexto(lista, destinatarios, QStringLiteral(","));
    SeparaTexto(novos, daTransportadora, QStringLiteral(","));
    QStringList juntos;
    // Blank entries are dropped, and each new one is compared with all those already accepted, so
    // repeats inside the first list disappear as well. The first spelling wins: "A, b" joined with
    // "a,c" gives "A,b,c".
    const auto inclui = [&juntos](const QString& endereco) {
        const QString e = endereco.trimmed();
        if (!e.isEmpty() && !juntos.contains(e, Qt::CaseInsensitive))
            juntos << e;
    };
    for (const QString& e : lista)
        inclui(e);
    for (const QString& e : novos)
        inclui(e);
    return juntos.join(QLatin1Char(','));
}

// What the notice says.
struct Notificacao {
    // Shown only as the tooltip of the tractor's column heading.
    QString cdNConf;
    QString empresa;  // the customer's name
    // Filled with the trip code of the newest link between the monitoring and the non-conformity,
    // not with the trip code the caller passed.
    QString autEmb;
    QString placa;
    QString idTerminal;
    QString placaCarreta;
    QString nrFrota;
    QString motorista;
    QString telefone;
    // A blank value removes the whole column from the first table, heading and cell alike.
    QString controleCarga;
    QString tecnologia;
    QString origem;
    QString destino;
    QString transportadora;
    // Access name of the user who registered the non-conformity; it appears as the tooltip of the
    // event.
    QString autor;
    QString evento;
    QString dataNConf;
    QString texto;
    QStringList produtos;  // only for a trip with products
    QString nomeEmpresa;
    QString foneEmpresa;
    QString site;
};

// Collects the page line by line. The vehicle and driver row is first written with bracketed
// marks, which are then exchanged for the values; the event, product and signature parts are added
// after that exchange with their values already in place. Values pass through html() before they
// enter the page, so a "<" in a description shows as text.
QString corpoNotificacao(const Notificacao& n) {
    QStringList l;
    l << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">")
      << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>")
      << QStringLiteral("  <TITLE>COMUNICADO DE NÃO CONFORMIDADE</TITLE>")
      << QStringLiteral("  <STYLE TYPE=\"TEXT/CSS\">")
      << QStringLiteral("    body {font-family:Arial; font-size: 9pt}")
      << QStringLiteral(
             "    TH {background-color:silver; border:1px solid black; border-top:2px solid "
             "black; border-bottom:2px solid black}")
      << QStringLiteral("    TD {border:1px solid black; vertical-align: top; }")
      << QStringLiteral(
             "    TABLE {width: 100%; border-collapse: collapse; font-family:Arial; font-size: "
             "9pt; text-align: left; background-color: #F2F2F2}")
      << QStringLiteral("    SPAN {font-weight: bold}")
      << QStringLiteral("    .titulo {font-size: 8pt}")
      << QStringLiteral("    .zebrado {background-color: #F2F2F2}")
      << QStringLiteral("    #conteudo {text-align: left;}") << QStringLiteral("  </STYLE>")
      << QStringLiteral("</HEAD>") << QStringLiteral("<BODY>")
      << QStringLiteral("<div id=\"conteudo\">") << QStringLiteral("<table>")
      << QStringLiteral("  <thead>") << QStringLiteral("    <tr>")
      << QStringLiteral("      <th>EMPRESA</th>") << QStringLiteral("      <th>AUT. EMB.</th>")
      << QStringLiteral("      <th><acronym title=\"NC Nº ") + html(n.cdNConf) +
             QStringLiteral("\">CAVALO</acronym></th>")
      << QStringLiteral("      <th>ID. TERMINAL</th>") << QStringLiteral("      <th>CARRETA</th>")
      << QStringLiteral("      <th>FROTA</th>") << QStringLiteral("      <th>MOTORISTA</th>")
      << QStringLiteral("      <th>TELEFONE</th>");
    // Decided once and used for both the heading and the cell; if the two disagreed, the columns
    // after it would shift.
    const bool comControle = !n.controleCarga.trimmed().isEmpty();
    if (comControle)
        l << QStringLiteral("      <th>CONTROLE CARGA</th>");
    l << QStringLiteral("    </tr>") << QStringLiteral("  </thead>") << QStringLiteral("  <tbody>")
      << QStringLiteral("    <tr>") << QStringLiteral("      <td>[EMPRESA]</td>")
      << QStringLiteral("      <td>[AUTEMB]</td>")
      << QStringLiteral("      <td>[PLACA_CAVALO]</td>")
      << QStringLiteral("      <td>[IDTERMINAL]</td>")
      << QStringLiteral("      <td>[PLACA_CARRETA]</td>")
      << QStringLiteral("      <td>[NRFROTA]</td>") << QStringLiteral("      <td>[MOTORISTA]</td>")
      << QStringLiteral("      <td>[TELEFONE]</td>");
    if (comControle)
        l << QStringLiteral("      <td>[CONTROLECARGA]</td>");
    l << QStringLiteral("    </tr>") << QStringLiteral("  </tbody>") << QStringLiteral("</table>")
      << QStringLiteral("<table>") << QStringLiteral("  <tr>")
      << QStringLiteral("    <td><span class=\"titulo\">Tecnologia</span><br><strong>") +
             html(n.tecnologia) + QStringLiteral("</strong></td>");
    // An unknown origin or destination leaves out its cell instead of showing an empty one. The
    // carrier's row below spans three columns, the width of this row when both are present.
    if (!n.origem.isEmpty())
        l << QStringLiteral("    <td><span class=\"titulo\">Origem</span><br><strong>") +
                 html(n.origem) + QStringLiteral("</strong></td>");
    if (!n.destino.isEmpty())
        l << QStringLiteral("    <td><span class=\"titulo\">Destino</span><br><strong>") +
                 html(n.destino) + QStringLiteral("</strong></td>");
    l << QStringLiteral("  </tr>") << QStringLiteral("  <tr>")
      << QStringLiteral("    <td colspan=\"3\">Transportadora: <strong>") + html(n.transportadora) +
             QStringLiteral("</strong></td>")
      << QStringLiteral("  </tr>") << QStringLiteral("</table>");

    // The marks of the head and the first two tables, the first of each in a line.
    const std::pair<const char*, QString> marcas[] = {{"[EMPRESA]", n.empresa},
                                                      {"[AUTEMB]", n.autEmb},
                                                      {"[PLACA_CAVALO]", n.placa},
                                                      {"[IDTERMINAL]", n.idTerminal},
                                                      {"[PLACA_CARRETA]", n.placaCarreta},
                                                      {"[NRFROTA]", n.nrFrota},
                                                      {"[MOTORISTA]", n.motorista},
                                                      {"[TELEFONE]", n.telefone},
                                                      {"[CONTROLECARGA]", n.controleCarga}};
    // Each mark is looked for in the template line only: a value holding a mark's text (a
    // phone "[TELEFONE]") stays as it is.
    for (QString& linha : l) {
        // Holds each mark's position with a pointer into marcas, which lives until the method
        // returns.
        QList<std::pair<qsizetype, const std::pair<const char*, QString>*>> lugares;
        for (const auto& m : marcas)
            if (const qsizetype i = linha.indexOf(QLatin1String(m.first)); i >= 0)
                lugares.append({i, &m});
        if (lugares.isEmpty())
            continue;
        // The marks are found in the order of the table above, not in the order of the line. The
        // copy below only moves forward, so it needs them by position.
        std::sort(lugares.begin(), lugares.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Rebuilds the line from left to right. In "      <td>[AUTEMB]</td>" the mark starts at 10
        // and is 8 characters long: the first 10 characters are copied, the value follows, de
        // becomes 18, and the rest "</td>" is added after the loop.
        QString montada;
        qsizetype de = 0;
        for (const auto& [i, m] : lugares) {
            montada += QStringView(linha).mid(de, i - de);
            montada += html(m->second);
            // The marks are plain ASCII, so their length in bytes equals their length in QString
            // characters. A mark with an accented letter would break this step.
            de = i + qsizetype(std::strlen(m->first));
        }
        montada += QStringView(linha).mid(de);
        linha = montada;
    }

    // Added after the exchange of marks, so a description that happens to contain "[EMPRESA]" is
    // printed as it was typed.
    l << QStringLiteral("<br>") << QStringLiteral(" <table>") << QStringLiteral("   <thead>")
      << QStringLiteral("     <tr>") << QStringLiteral("       <th>EVENTO</th>")
      << QStringLiteral("       <th>DATA</th>") << QStringLiteral("       <th>DESCRIÇÃO</th>")
      << QStringLiteral("     </tr>") << QStringLiteral("   </thead>")
      << QStringLiteral("   <tbody>") << QStringLiteral("     <tr>")
      << QStringLiteral("       <td><acronym title=\"OP. ") + html(n.autor) +
             QStringLiteral("\">") + html(n.evento) + QStringLiteral("</acronym></td>")
      << QStringLiteral("       <td width=150>") + html(n.dataNConf) + QStringLiteral("</td>")
      << QStringLiteral("       <td>") + html(n.texto) + QStringLiteral("</td>")
      << QStringLiteral("     </tr>") << QStringLiteral("   </tbody>")
      << QStringLiteral(" </table>");
    if (!n.produtos.isEmpty()) {
        l << QStringLiteral("<br>") << QStringLiteral(" <table width=760 class=\"titulo\">")
          << QStringLiteral("   <thead>") << QStringLiteral("     <tr>")
          << QStringLiteral("       <th>PRODUTOS DA AE</th>") << QStringLiteral("     </tr>")
          << QStringLiteral("   </thead>") << QStringLiteral("   <tbody>");
        // The second, fourth and following even rows (i = 1, 3, ...) get the "zebrado" class.
        for (qsizetype i = 0; i < n.produtos.size(); ++i)
            l << (i % 2 == 0 ? QStringLiteral("     <tr>")
                             : QStringLiteral("     <tr class=\"zebrado\">"))
              << QStringLiteral("       <td>") + html(n.produtos[i]) + QStringLiteral("</td>")
              << QStringLiteral("     </tr>");
        l << QStringLiteral("   </tbody>") << QStringLiteral(" </table>");
    }
    l << QStringLiteral("<br><br>") << QStringLiteral("  Atenciosamente,")
      << QStringLiteral("  <br><br>") << QString() << QString() << QStringLiteral("  <SPAN>");
    // Each signature line appears only when its value is not blank. The site's link uses the
    // company's name as its visible text.
    if (!n.nomeEmpresa.trimmed().isEmpty())
        l << html(n.nomeEmpresa) + QStringLiteral("<br>");
    if (!n.foneEmpresa.trimmed().isEmpty())
        l << QStringLiteral("    Telefone: ") + html(n.foneEmpresa) + QStringLiteral("<br>");
    if (!n.site.trimmed().isEmpty())
        l << QStringLiteral("    Site: <a href=\"") + html(n.site) + QStringLiteral("\">") +
                 html(n.nomeEmpresa) + QStringLiteral("</a><br>");
    l << QStringLiteral("  </SPAN>") << QStringLiteral("</div>") << QStringLiteral("<br><br>")
      << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    // Lines are separated by CR LF, and the last one ends with it too.
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The customer's settings for the notice, from the customer (C, its code given by the
// expression) and its operating company; the customer's name is its person's.
QString colunasCliente(const QString& codigo) {
    // The code is pasted into the statement as text, so it must be a column expression such as
    // "V.cdCli"; a value belongs in a parameter. The statement must also define the aliases C, PC
    // and O, the last two through juncaoCliente. leCliente reads these column names, so a change
    // here has to be repeated there.
    return codigo + QStringLiteral(
                        " AS cdCli, PC.dsNome AS NomeCli, C.flEnviaNConfViag, C.dsEmailNConf, "
                        "C.DSREMETENTEEMAILNCONF, O.DSEmailRemetente, O.DSNomeEmp, C.DsFoneNConf, "
                        "O.DSFone, O.DSSite, O.DSTpNConfsInternas, O.DSTpNConfIntRastr, "
                        "O.DSTpNconfIntGRS, O.DSTpNConfIntFilial, O.DSTpNConfIntLider, "
                        "O.DSEmailNConfRastr, O.DSEmailNConfGRS, O.DSEmailNConfFilial");
}
QString juncaoCliente(const QString& codigo) {
    // Left joins keep the customer's row even when its person or its operating company is missing;
    // the columns concerned then come back as NULL.
    return QStringLiteral(" LEFT JOIN CADASTROPFJ PC (NOLOCK) ON PC.CdPFJ = ") + codigo +
           QStringLiteral(" LEFT JOIN Operacao O (NOLOCK) ON O.cdOperacao = C.cdOperacao");
}

struct Cliente {
    QString cdCli;
    QString nome;
    // In the checks below, "1" sends now, "0" does not send and "2" waits for the end of the trip.
    // A row in CliTipoNConf for the type replaces this value.
    QString flEnvia;
    QString emailPadrao;
    QString remetente;
    // Name of the operating company that signs the notice, as opposed to nome, which is the
    // customer.
    QString nomeEmpresa;
    QString foneEmpresa;
    QString site;
    // A list of class codes that make a notice internal, while the three fields after it are each
    // compared as one single code.
    QString internas;
    QString intRastr;
    QString intGRS;
    QString intFilial;
    QString emailRastr;
    QString emailGRS;
    QString emailFilial;
};

// The sender falls back to the operating company's address when the customer's own is NULL or
// blank. The phone falls back only on NULL, so a customer phone stored as blank is kept and the
// notice shows no phone line.
Cliente leCliente(const Consulta& c) {
    const QString remetente = c.texto("DSREMETENTEEMAILNCONF");
    // The values are matched to the fields of Cliente by position. A field added or moved in the
    // struct needs the same change here, because most are strings and the compiler would not
    // notice a swap.
    return {c.texto("cdCli"),
            c.texto("NomeCli"),
            c.texto("flEnviaNConfViag"),
            c.texto("dsEmailNConf"),
            remetente.trimmed().isEmpty() ? c.texto("DSEmailRemetente") : remetente,
            c.texto("DSNomeEmp"),
            c.nulo("DsFoneNConf") ? c.texto("DSFone") : c.texto("DsFoneNConf"),
            c.texto("DSSite"),
            c.texto("DSTpNConfsInternas"),
            c.texto("DSTpNConfIntRastr"),
            c.texto("DSTpNconfIntGRS"),
            c.texto("DSTpNConfIntFilial"),
            c.texto("DSEmailNConfRastr"),
            c.texto("DSEmailNConfGRS"),
            c.texto("DSEmailNConfFilial")};
}

// Gives "City/UF", or an empty text when the city is blank; corpoNotificacao then leaves the cell
// out.
QString lugar(const Consulta& c, const char* cidade, const char* uf) {
    return c.texto(cidade).trimmed().isEmpty() ? QString()
                                               : c.texto(cidade) + QLatin1Char('/') + c.texto(uf);
}

// Works in a fixed order: the notice's facts, the customer and sender, the recipients, the
// permission to send, the carrier, the body and at last the queue row. The recipients may be
// replaced several times on the way, so the order of these steps decides who gets the mail. False
// covers a refusal by rule, a refusal by the operator and a failed write alike.
bool enviaEmailNConf(const QString& cdViagTexto, const QString& cdCliTexto,
                     const QString& cdMonitTexto, const QString& cdMot, const QString& cdTpNConf,
                     bool reenvio, bool cancela, const QString& extras, const QString& cdNConf) {
    Notificacao n;
    n.cdNConf = cdNConf;
    // A text that is not a number becomes 0; nothing is thrown here.
    const int cdMonit = cdMonitTexto.trimmed().toInt();

    // The non-conformity with its link, type, class, author, driver, monitoring and vehicle.
    const Consulta nc(
        QStringLiteral(
            "SELECT ISNULL(V.nrPlaca, M.nrPlacaVeic) AS nrPlaca, ISNULL(V.cdEnderRastr, "
            "M.cdEndRastr) AS cdEnderRastr, MOT.dsNome AS NomeMot, T.dstiponconf, CF.DSDESC, "
            "N.dtnconf, N.mmNConf, O.dsNomeAcesso FROM NConf N (NOLOCK) LEFT JOIN MonitNConf MN "
            "(NOLOCK) ON MN.cdNConf = N.cdNConf LEFT JOIN TipoNConf T (NOLOCK) ON T.cdTpNConf = "
            "N.cdTpNConf LEFT JOIN COMBOFIXA CF (NOLOCK) ON CF.dschave = 'NCONFCLASSE' AND "
            "CF.CDCODIGO = T.cdClasseNConf LEFT JOIN OP O (NOLOCK) ON O.CDOP = N.cdOpIncl LEFT "
            "JOIN CADASTROPFJ MOT (NOLOCK) ON MOT.CdPFJ = N.cdmot LEFT JOIN MONITORACAO M "
            "(NOLOCK) ON M.cdMonit = MN.cdMonit LEFT JOIN VEICULO V (NOLOCK) ON V.nrPlaca = "
            "M.nrPlacaVeic WHERE N.cdNConf = :CDNCONF"),
        db::Params{{QStringLiteral("CDNCONF"), cdNConf}});
    n.placa = nc.texto("nrPlaca");
    n.idTerminal = nc.texto("cdEnderRastr");
    n.motorista = nc.texto("NomeMot");
    // The driver code passed by the caller is used only when the non-conformity's own driver gave
    // no name.
    if (n.motorista.isEmpty() && cdMot.trimmed().toInt() > 0)
        n.motorista = Consulta(QStringLiteral("SELECT dsNome FROM CADASTROPFJ (NOLOCK) WHERE "
                                              "CdPFJ = :CDMOT"),
                               db::Params{{QStringLiteral("CDMOT"), cdMot.trimmed().toInt()}})
                          .texto("dsNome");
    const QString dsTipo = nc.texto("dstiponconf");
    // A missing date is left blank rather than formatted from an invalid value.
    n.dataNConf =
        nc.nulo("dtnconf") ? QString() : lib::textoDataHora(nc.valor("dtnconf").toDateTime());
    n.texto = nc.texto("mmNConf");
    n.autor = nc.texto("dsNomeAcesso");
    // Class and type joined as "class - type"; without a class description the type stands alone,
    // with no leading dash.
    n.evento =
        (nc.nulo("DSDESC") ? QString() : nc.texto("DSDESC") + QStringLiteral(" - ")) + dsTipo;

    // An empty, non-numeric or negative trip code counts as no trip, which switches the customer
    // read, the carrier read and the product list.
    const int cdViag = cdViagTexto.trimmed().toInt();
    const bool comViagem = cdViag > 0;
    const Consulta tipo(QStringLiteral("SELECT flEnvioImediato, cdClasseNConf FROM TIPONCONF "
                                       "(NOLOCK) WHERE cdTpNConf = :CDTPNCONF"),
                        db::Params{{QStringLiteral("CDTPNCONF"), cdTpNConf}});
    const QString envioImediato = tipo.texto("flEnvioImediato").trimmed();
    // -1 stands for a type without a class, or a type that was not found; such a notice is not
    // treated as internal.
    const int classe = tipo.nulo("cdClasseNConf") ? -1 : tipo.valor("cdClasseNConf").toInt();

    // The customer, with the trip's phone, carrier, origin and load control when there is one.
    Cliente cliente;
    // Used in the search by origin when the trip has no carrier, so the comparison still has a
    // number to work with.
    QString cdTransp = QStringLiteral("-1");
    QVariant cdCidOrig;
    QVariant cdUFOrig;
    if (comViagem) {
        const Consulta v(
            QStringLiteral("SELECT ") + colunasCliente(QStringLiteral("V.cdCli")) +
                QStringLiteral(
                    ", V.nrDDDCel, V.nrFoneCel, M1.nrDDD2, M1.nrFone2, V.cdTransp, V.cdCidOrig, "
                    "CO.CDUF AS cdUFOrig, V.nrControleCarga FROM Viagem V (NOLOCK) LEFT JOIN "
                    "Cliente C (NOLOCK) ON C.cdCli = V.cdCli") +
                juncaoCliente(QStringLiteral("V.cdCli")) +
                QStringLiteral(" LEFT JOIN CADASTROPFJ M1 (NOLOCK) ON M1.CdPFJ = V.cdMot1 LEFT "
                               "JOIN CIDADE CO (NOLOCK) ON CO.cdCid = V.cdCidOrig WHERE V.cdViag "
                               "= :CDVIAG"),
            db::Params{{QStringLiteral("CDVIAG"), cdViag}});
        cliente = leCliente(v);
        // The trip's cell phone comes first, then the second phone in the record of the trip's
        // first driver. When both are blank the phone stays empty.
        if (!v.texto("nrFoneCel").trimmed().isEmpty())
            n.telefone = QLatin1Char('(') + v.texto("nrDDDCel") + QStringLiteral(") ") +
                         v.texto("nrFoneCel");
        else if (!v.texto("nrFone2").trimmed().isEmpty())
            n.telefone =
                QLatin1Char('(') + v.texto("nrDDD2") + QStringLiteral(") ") + v.texto("nrFone2");
        if (!v.nulo("cdTransp"))
            cdTransp = v.texto("cdTransp");
        // Kept as variants so that NULL survives: the search by origin runs only when the city or
        // the state is known.
        cdCidOrig = v.valor("cdCidOrig");
        cdUFOrig = v.valor("cdUFOrig");
        n.controleCarga = v.texto("nrControleCarga");
    } else if (!tipo.vazia()) {
        // Without a trip the customer comes from the code passed by the caller, and only when the
        // type exists. Otherwise the customer stays empty, and the missing sender ends the method
        // below.
        cliente = leCliente(Consulta(QStringLiteral("SELECT ") +
                                         colunasCliente(QStringLiteral("C.cdCli")) +
                                         QStringLiteral(" FROM Cliente C (NOLOCK)") +
                                         juncaoCliente(QStringLiteral("C.cdCli")) +
                                         QStringLiteral(" WHERE C.cdCli = :CDCLI"),
                                     db::Params{{QStringLiteral("CDCLI"), cdCliTexto}}));
    }
    n.empresa = cliente.nome;
    n.nomeEmpresa = cliente.nomeEmpresa;
    n.foneEmpresa = cliente.foneEmpresa;
    n.site = cliente.site;
    QString destinatarios = cliente.emailPadrao;
    QString flEnvia = cliente.flEnvia.trimmed();

    // Checked before any recipient is looked for, since no notice can be queued without a sender.
    if (cliente.remetente.trimmed().isEmpty()) {
        aviso(QStringLiteral(
            "Não há email do remetente. Verifique se as informações da empresa estão preenchidas "
            "corretamente na tabela de Operações ou entre em contato com o setor de "
            "Desenvolvimento."));
        return false;
    }

    // The customer's recipients for this type; else the address of the trip's origin and
    // carrier.
    const Consulta lista(QStringLiteral("SELECT dsEmailNconf, flEnviaNConfViag FROM CliTipoNConf "
                                        "(NOLOCK) WHERE cdcli = :CDCLI AND cdTpNConf = :CDTPNCONF"),
                         db::Params{{QStringLiteral("CDCLI"), cliente.cdCli},
                                    {QStringLiteral("CDTPNCONF"), cdTpNConf}});
    // What counts is that the row exists, even with a blank address. From here on it replaces the
    // customer's address and sending flag, and it also keeps the carrier's addresses from being
    // added.
    const bool comLista = !lista.vazia();
    if (comLista) {
        destinatarios = lista.texto("dsEmailNconf").trimmed();
        flEnvia = lista.texto("flEnviaNConfViag").trimmed();
    } else if (!cdCidOrig.isNull() || !cdUFOrig.isNull()) {
        // A row matches by city or by state, and the order puts the exact city first. For a trip
        // from city 10 in state 2, a row for city 10 is taken before one that matches only state
        // 2. When nothing is found, the customer's standard address stays.
        const Consulta porOrigem(
            QStringLiteral("SELECT TOP 1 dsEmail FROM emailcliente (NOLOCK) WHERE cdcli = :CDCLI "
                           "AND cdtpemail = 5 AND (cdcidorig = :CDCIDORIG OR cduforig = "
                           ":CDUFORIG) AND cdtransp = :CDTRANSP ORDER BY CASE WHEN cdcidorig = "
                           ":CDCIDORIG THEN 0 ELSE 1 END"),
            db::Params{{QStringLiteral("CDCLI"), cliente.cdCli},
                       {QStringLiteral("CDCIDORIG"), cdCidOrig},
                       {QStringLiteral("CDUFORIG"), cdUFOrig},
                       {QStringLiteral("CDTRANSP"), cdTransp}});
        if (!porOrigem.vazia())
            destinatarios = porOrigem.texto("dsEmail");
    }

    // An internal notice goes to the teams whose class it is.
    const bool interna = listaTemClasse(cliente.internas, classe);
    if (interna) {
        // Clears the customer's address so that an internal notice does not reach the customer; a
        // list set up for this very type is kept.
        if (!comLista)
            destinatarios.clear();
        const std::pair<const QString*, const QString*> equipes[] = {
            {&cliente.intRastr, &cliente.emailRastr},
            {&cliente.intGRS, &cliente.emailGRS},
            {&cliente.intFilial, &cliente.emailFilial}};
        // Each matching team is put in front of what is already there. If the second and third
        // teams match with "g" and "f" and the list holds "x", the text becomes "g;x" and then
        // "f;g;x".
        for (const auto& [codigo, emails] : equipes)
            if (ehCodigo(*codigo, classe))
                destinatarios = *emails + QLatin1Char(';') + destinatarios;
    }

    // A type marked for immediate sending, or the flag "1", passes straight through. Otherwise "0"
    // stops without a message and "2" stops with one, while any other value, a blank one included,
    // goes on. The resend flag plays no part in this test.
    if (envioImediato != QLatin1String("1") && flEnvia != QLatin1String("1")) {
        if (flEnvia == QLatin1String("0"))
            return false;
        if (flEnvia == QLatin1String("2")) {
            aviso(QStringLiteral(
                "Esta Não Conformidade será encaminhada somente na finalização da viagem."));
            return false;
        }
    }

    // Setting the flag to "1" makes sure the next block runs for internal notices, which fills in
    // the carrier and the places. Any answer other than Yes ends the method before anything is
    // queued.
    if (interna) {
        flEnvia = QStringLiteral("1");
        if (ui::showMessage(
                ui::MsgIcon::Question, QStringLiteral("Confirmação"),
                QStringLiteral("A Não Conformidade atual é INTERNA e será enviada "
                               "para os endereços de Email abaixo. Confirma o envio? ") +
                    QStringLiteral("\r\n\r\n") + QStringLiteral("Emails: ") + destinatarios,
                ui::MsgButton::Yes | ui::MsgButton::No) != ui::MsgButton::Yes)
            return false;
    }

    // When this is skipped, the recipients found so far are used as they are, and the notice
    // carries no carrier, origin, destination or trailer plate.
    if (envioImediato == QLatin1String("1") || flEnvia == QLatin1String("1") || reenvio ||
        destinatarios.isEmpty()) {
        if (comViagem) {
            const Consulta t(
                QStringLiteral(
                    "SELECT TC.DsEmailNConf, PT.dsNome AS NomeTransp, CO.DSNOMECID AS CidOrig, "
                    "EO.dsSiglaUF AS UFOrig, CD.DSNOMECID AS CidDest, ED.dsSiglaUF AS UFDest, "
                    "V.nrPlacaCarreta FROM Viagem V (NOLOCK) LEFT JOIN TranspCli TC (NOLOCK) ON "
                    "TC.cdcli = :CDCLI AND TC.cdtransp = V.cdTransp LEFT JOIN CADASTROPFJ PT "
                    "(NOLOCK) ON PT.CdPFJ = V.cdTransp LEFT JOIN CIDADE CO (NOLOCK) ON CO.cdCid = "
                    "V.cdCidOrig LEFT JOIN estado EO (NOLOCK) ON EO.cdUF = CO.CDUF LEFT JOIN "
                    "CIDADE CD (NOLOCK) ON CD.cdCid = V.cdCidDest LEFT JOIN estado ED (NOLOCK) ON "
                    "ED.cdUF = CD.CDUF WHERE V.cdViag = :CDVIAG"),
                db::Params{{QStringLiteral("CDCLI"), cliente.cdCli},
                           {QStringLiteral("CDVIAG"), cdViag}});
            n.transportadora = t.texto("NomeTransp");
            n.origem = lugar(t, "CidOrig", "UFOrig");
            n.destino = lugar(t, "CidDest", "UFDest");
            n.placaCarreta = t.texto("nrPlacaCarreta");
            const QString daTransportadora = t.texto("DsEmailNConf");
            // The carrier's addresses are joined only to an ordinary notice. An internal one must
            // stay with the teams, and a list for the type is taken as final.
            if (!interna && !comLista && !daTransportadora.trimmed().isEmpty())
                destinatarios = juntaEnderecos(destinatarios, daTransportadora);
        }
        // Second source for the carrier: the default one of the monitoring, used when the trip
        // gave no name or there is no trip. Unlike the trip's carrier, its address replaces the
        // recipients instead of being added to them.
        if (n.transportadora.isEmpty() && !comLista) {
            const Consulta padrao(
                QStringLiteral("SELECT TC.DsEmailNConf, PT.dsNome FROM MONITORACAO M (NOLOCK) "
                               "LEFT JOIN TranspCli TC (NOLOCK) ON TC.cdcli = :CDCLI AND "
                               "TC.cdtransp = M.cdTranspPadrao LEFT JOIN CADASTROPFJ PT (NOLOCK) "
                               "ON PT.CdPFJ = M.cdTranspPadrao WHERE M.cdMonit = :CDMONIT AND "
                               "M.cdTranspPadrao IS NOT NULL"),
                db::Params{{QStringLiteral("CDCLI"), cliente.cdCli},
                           {QStringLiteral("CDMONIT"), cdMonit}});
            if (!padrao.vazia()) {
                n.transportadora = padrao.texto("dsNome");
                // An internal notice keeps the teams the operator confirmed.
                if (!interna)
                    destinatarios = padrao.texto("DsEmailNConf");
            }
        }
        // The default carrier may have no address, which would have emptied the recipients just
        // above; the customer's standard address then comes back.
        if (destinatarios.isEmpty() && !interna)
            destinatarios = cliente.emailPadrao;
        if (destinatarios.isEmpty() && !interna) {
            aviso(QStringLiteral(
                "Nem o cliente nem a transportadora possuem endereço de email cadastrado. A Não "
                "Conformidade não poderá ser enviada."));
            return false;
        }
    }

    destinatarios = destinatarios.toLower();
    // Only an internal notice can arrive here without recipients, because the block above is
    // entered whenever they are empty and has already refused the ordinary ones.
    if (destinatarios.isEmpty()) {
        aviso(QStringLiteral(
            "Não há endereço de email definido para o envio da Não Conformidade. Por favor, "
            "verifique!"));
        return false;
    }

    // The trip code, fleet number and tracking company of the monitoring's link, newest trip
    // first.
    const Consulta vinculo(
        QStringLiteral("SELECT MN.cdViag, V.nrFrota, PJ.dsnomefantasia FROM MonitNConf MN "
                       "(NOLOCK) LEFT JOIN MONITORACAO M (NOLOCK) ON M.cdMonit = MN.cdMonit LEFT "
                       "JOIN VEICULO V (NOLOCK) ON V.nrPlaca = M.nrPlacaVeic LEFT JOIN PJ (NOLOCK) "
                       "ON PJ.cdpfj = M.cdEmpRastrea WHERE MN.cdMonit = :CDMONIT AND MN.cdNConf "
                       "= :CDNCONF ORDER BY MN.cdViag DESC"),
        db::Params{{QStringLiteral("CDMONIT"), cdMonit}, {QStringLiteral("CDNCONF"), cdNConf}});
    // Only the first row is used. Sorted by descending trip code, it is the newest trip, and SQL
    // Server puts links without a trip last.
    n.autEmb = vinculo.texto("cdViag");
    n.nrFrota = vinculo.texto("nrFrota");
    n.tecnologia = vinculo.texto("dsnomefantasia");

    // The customer's name is needed both in the first table and in the subject, so a blank one
    // stops the notice before the body is built.
    if (n.empresa.isEmpty()) {
        aviso(QStringLiteral(
            "Por um motivo inesperado, o nome do cliente está em branco e o email não será "
            "enviado. Verifique o que está ocorrendo e, se possível, tente re-enviar a Não "
            "Conformidade. Se o problema persitir, comunique o setor de Desenvolvimento."));
        return false;
    }

    if (comViagem) {
        // Not const, unlike the other reads, because the loop moves through its rows.
        Consulta produtos(QStringLiteral("SELECT dsprod FROM viagprod (NOLOCK) WHERE cdViag = "
                                         ":CDVIAG ORDER BY dsprod"),
                          db::Params{{QStringLiteral("CDVIAG"), cdViag}});
        for (DataSet& p = produtos.dados(); !p.eof(); p.next())
            n.produtos << p.fieldByName(QStringLiteral("dsprod")).asString();
    }
    // Must come after all the reads above, since the body is built once from the values n holds at
    // this point.
    const QString corpo = corpoNotificacao(n);

    // For a cancellation the extra addresses are added, so that those who got the first notice
    // also get the second. In the other cases they replace the whole list. They enter after the
    // checks for empty recipients, so extras alone do not make up for a customer without an
    // address.
    if (!extras.trimmed().isEmpty())
        destinatarios = cancela ? destinatarios + QLatin1Char(';') + extras : extras;
    // Cancellation wins over resend when both are set. A resend for plate P and customer X reads
    // "REENVIO DE COMUNICADO DE NÃO CONFORMIDADE VEÍCULO P [X]".
    const QString assunto = (cancela   ? QStringLiteral("GENTILEZA DESCONSIDERAR O ")
                             : reenvio ? QStringLiteral("REENVIO DE ")
                                       : QString()) +
                            QStringLiteral("COMUNICADO DE NÃO CONFORMIDADE VEÍCULO ") + n.placa +
                            QStringLiteral(" [") + n.empresa + QLatin1Char(']');
    // The customer's standard address gets a copy unless it is already the exact recipient text.
    // An internal notice has no copy, which would otherwise carry it to the customer.
    const QString copia =
        destinatarios == cliente.emailPadrao || interna ? QString() : cliente.emailPadrao;

    // There is no attachment: with an empty path and false for guardaAnexo, GravaEmail does not
    // open a file. The "1" is the format and must be the text of an integer, or GravaEmail refuses
    // the row.
    if (!GravaEmail(cliente.remetente, destinatarios, copia, assunto, corpo, QString(),
                    AppIdentity::instance().exeFileName(), QStringLiteral("1"), false)) {
        ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção"),
                        QStringLiteral("Ocorreu um erro. Não foi possível gravar os dados para "
                                       "envio do email da não conformidade."));
        return false;
    }

    // Recorded only once the message is in the queue, so a resend that failed leaves no checkpoint
    // behind.
    if (reenvio) {
        // The text is cut to 250 characters before the dots are added, which gives 253 at most;
        // the dots are there even when nothing was cut.
        lib::GravaCheckPointOperador(cdMonit, CodigoUsuario().toInt(),
                                     (QStringLiteral("Reenvio de Nao Conformidade: [") + dsTipo +
                                      QStringLiteral("] ==> ") + n.texto + QLatin1Char(' '))
                                             .left(250) +
                                         QStringLiteral("..."));
    }
    return true;
}

}  // namespace

// Keeps exceptions of the known kinds from reaching the caller. LeituraFalhou does not derive from
// std::exception, so it needs its own handler; without it a failed read would escape. The caller
// sees the same false for a failure and for a notice that was not due.
bool EnviaEmailNConf(const QString& cdViag, const QString& cdCli, const QString& cdMonit,
                     const QString& cdMot, const QString& cdTpNConf, bool reenvio, bool cancela,
                     const QString& destinatariosExtras, const QString& cdNConf) {
    try {
        return enviaEmailNConf(cdViag, cdCli, cdMonit, cdMot, cdTpNConf, reenvio, cancela,
                               destinatariosExtras, cdNConf);
    } catch (const LeituraFalhou&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kdv::tech
