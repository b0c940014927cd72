// The trip consultation's files for the tracking providers: the trip's support points and its
// targets as Omnilink fixed-width texts, its targets as Sascar CSV files, and the support-point
// grid as a spreadsheet. Each is written only where the operator chooses.

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "core/forms/Exportacao.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/UArquivosRastreador.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/FileServices.h"
#include "trips/ArquivosRastreador.h"
#include "trips/UViagCons.h"

using kdv::data::DataSet;
using kdv::trips::ArquivoOmnilink;
using kdv::trips::ItemOmnilink;
using kdv::ui::MsgIcon;

namespace {

// The cdEmpRastrea value for which the Sascar export runs; for a trip with another company the
// click ends without a message.
constexpr int kSascar = 164048;

// A column the query does not have reads like a null one, as empty text, so the callers need no
// check of their own before filling a line.
QString texto(const DataSet& q, const char* campo) {
    const kdv::data::Field* f = q.findField(QLatin1String(campo));
    return f == nullptr || f->isNull() ? QString() : f->value().toString();
}

// Keeps the value in its own type, with null still distinct from zero. Coordinates, radius and
// codes go through here, so that their formatting is left to the functions that build the lines.
QVariant valorDe(const DataSet& q, const char* campo) {
    const kdv::data::Field* f = q.findField(QLatin1String(campo));
    return f == nullptr ? QVariant() : f->value();
}

// Also handed to ExportaAlvosSascar as its message callback, so it has to go on taking a single
// text.
void plana(const QString& mensagem) {
    kdv::ui::showMessage(MsgIcon::None, QString(), mensagem);
}

// A provider's file: the save dialog in the program's folder with the proposed name, the lines
// written all or nothing, and the closing message. True when the file was written.
struct ArquivoProvedor {
    QString titulo;
    // Labels and patterns alternate, separated by "|": "Arquivos texto (*.txt)|*.txt" makes one
    // entry of the dialog.
    QString filtro;
    QString sucesso;    // followed by the file's name in double quotes
    QString cancelado;  // the dialog was cancelled

    // Each outcome is told to the operator in here, so the callers show nothing more. False covers
    // both a cancelled dialog and a failed write.
    bool grava(const QString& nomeProposto, const QStringList& linhas) const {
        kdv::ui::FileRequest pedido;
        pedido.mode = kdv::ui::FileDialogMode::Save;
        pedido.title = titulo;
        pedido.filters = kdv::ui::parseFileFilter(filtro);
        pedido.folder = QFileInfo(kdv::AppIdentity::instance().exePath()).absolutePath();
        pedido.fileName = nomeProposto;
        pedido.confirmOverwrite = true;
        const QString escolhido = kdv::ui::chooseFile(pedido);
        if (escolhido.isEmpty()) {
            plana(cancelado);
            return false;
        }
        // An empty result means success; otherwise it is the reason, shown after the chosen path.
        const QString erro = kdv::GravaArquivoAnsi(escolhido, linhas);
        if (!erro.isEmpty()) {
            kdv::ui::showMessage(
                MsgIcon::Error, kdv::ui::applicationTitle(),
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(escolhido), erro));
            return false;
        }
        plana(sucesso + QLatin1Char('"') + escolhido + QLatin1Char('"'));
        return true;
    }
};

const QString kFiltroTexto =
    QStringLiteral("Arquivos texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*");

// Every row the list shows, from its first, with the screen updates held.
template <typename Linha>
void percorre(DataSet& q, Linha linha) {
    // An inactive query gives no rows and no error: the caller goes on with an empty list.
    if (!q.isActive())
        return;
    q.disableControls();
    for (q.first(); !q.eof(); q.next())
        linha();
    // The cursor ends on the first row, not on the one that was current before the walk.
    q.first();
    q.enableControls();
}

}  // namespace

void TfrmViagConsulta::btnExpOmnilinkClick() {
    QList<ItemOmnilink> pontos;
    percorre(*QueryPtoApoio, [&] {
        const DataSet& q = *QueryPtoApoio;
        // The values fill ItemOmnilink by position, so their order has to follow its fields; a
        // field added in the middle would shift those after it.
        pontos.append({texto(q, "dsfantasia"), valorDe(q, "vllat"), valorDe(q, "vllong"),
                       texto(q, "dsrua"), texto(q, "nrnum"), texto(q, "dscompl"),
                       texto(q, "dsbairro"), texto(q, "dsnomecid"), texto(q, "dssiglauf"),
                       texto(q, "nrcep"), texto(q, "nrFone1"), texto(q, "nrFone2"),
                       texto(q, "nrfax")});
    });
    // The trip number goes into both the lines and the proposed name: trip 123 proposes
    // "PontosApoio_AE123.txt".
    const QString cdViag = valor("cdViag").toString();
    const ArquivoProvedor arquivo{
        QStringLiteral("Exportação pontos de apoio da viagem"), kFiltroTexto,
        QStringLiteral("Arquivo de Pontos de Apoio gerado com sucesso em: "),
        QStringLiteral("Atenção! Arquivo de Pontos de Apoio não foi gerado.")};
    arquivo.grava(QStringLiteral("PontosApoio_AE") + cdViag + QStringLiteral(".txt"),
                  kdv::trips::LinhasOmnilink(ArquivoOmnilink::PontosApoio, cdViag, pontos));
}

// The targets are loaded here when the list has not been opened yet, so the export does not depend
// on the operator having looked at them first.
void TfrmViagConsulta::btnExportaAlvosOmnClick() {
    if (!qryAlvos->isActive())
        CarregaAlvos();
    QList<ItemOmnilink> alvos;
    percorre(*qryAlvos, [&] {
        const DataSet& q = *qryAlvos;
        // Filled by name, unlike the support points: the complement and the state are not set for
        // a target and keep their defaults.
        ItemOmnilink a;
        a.nome = texto(q, "dsNome");
        a.latitude = valorDe(q, "vlLat");
        a.longitude = valorDe(q, "vlLong");
        a.rua = texto(q, "dsRua");
        a.numero = texto(q, "nrRua");
        a.bairro = texto(q, "dsBairro");
        a.cidade = texto(q, "nmCidade");
        a.cep = texto(q, "nrCEP");
        a.fone1 = texto(q, "nrFone1");
        a.fone2 = texto(q, "nrFone2");
        a.fax = texto(q, "dsFax");
        alvos.append(a);
    });
    const QString cdViag = valor("cdViag").toString();
    const ArquivoProvedor arquivo{QStringLiteral("Exportação alvos da viagem"), kFiltroTexto,
                                  QStringLiteral("Arquivo de Alvos gerado com sucesso em: "),
                                  QStringLiteral("Atenção! Arquivo alvos não foi gerado.")};
    arquivo.grava(QStringLiteral("Alvos_Da_AE") + cdViag + QStringLiteral(".txt"),
                  kdv::trips::LinhasOmnilink(ArquivoOmnilink::Alvos, cdViag, alvos));
}

void TfrmViagConsulta::btnExpAlvoSascarClick() {
    // Does not load the targets as the Omnilink export does: with the list still closed the click
    // ends silently.
    if (valor("cdEmpRastrea").toInt() != kSascar || !qryAlvos->isActive())
        return;
    QList<kdv::trips::AlvoSascarViagem> alvos;
    percorre(*qryAlvos, [&] {
        const DataSet& q = *qryAlvos;
        alvos.append({texto(q, "dsNome"), valorDe(q, "vlLat"), valorDe(q, "vlLong"),
                      valorDe(q, "vlRaio"), valorDe(q, "cdpfj")});
    });
    const ArquivoProvedor arquivo{
        QStringLiteral("Exportação de Alvos Sascar"),
        QStringLiteral("Arquivos texto (*.csv)|*.csv|Todos os arquivos (*.*)|*.*"),
        QStringLiteral("Arquivo de Alvos gerado com sucesso em: "),
        QStringLiteral("Atenção! Arquivo de Alvos não foi gerado.")};
    // The export receives two callbacks, one to tell the operator something and one to write a
    // named file, whose result says whether it was written. The second holds arquivo by reference,
    // so it may only be called before this method returns.
    kdv::trips::ExportaAlvosSascar(
        valor("cdViag").toString(), alvos,
        {plana, [&arquivo](const QString& nome, const QStringList& linhas) {
             return arquivo.grava(nome, linhas);
         }});
    // Runs whether or not a file was written; it also follows percorre, which has moved the list's
    // cursor.
    btnRefreshClick();
}

// The support-point grid, every row, as a spreadsheet.
void TfrmViagConsulta::btnExportarPtoApoioClick() {
    // No folder or name is proposed here, and unlike the provider files a cancelled dialog ends
    // without a message.
    kdv::ui::FileRequest pedido;
    pedido.mode = kdv::ui::FileDialogMode::Save;
    pedido.filters = kdv::ui::parseFileFilter(QStringLiteral("Planilha do Excel (*.xlsx)|*.xlsx"));
    pedido.defaultSuffix = QStringLiteral("xlsx");
    pedido.confirmOverwrite = true;
    const QString escolhido = kdv::ui::chooseFile(pedido);
    if (!escolhido.isEmpty())
        kdv::ExportaGrade(*grPontosApoio, escolhido);
}
