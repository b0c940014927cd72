/*
 * Lays a report out on A4 pages and paints them onto a PDF file, a printer or images for the
 * preview dialog. Pagination comes first and touches no device: it turns the report into pages of
 * positioned texts, rules and a logo area, measured in points from the paper's top left corner.
 * The drawing step then paints one page at a time and expects a painter already scaled by its
 * caller. Each output paginates the report again, and since page breaks depend on the report
 * alone, they agree between outputs.
 */
#include "platform/report/Relatorio.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/base/Clock.h"
#include "platform/forms/FileServices.h"

// Stays outside the namespaces because Q_INIT_RESOURCE declares the resource's initialiser where
// it is used, and inside a namespace that name would not link.
static void iniciaRecursos() {
    Q_INIT_RESOURCE(relatorio);
}

namespace kdv::report {

namespace {

// A4 in points, with its margins.
constexpr double kA4Curto = 595.0;
constexpr double kA4Longo = 842.0;
constexpr double kMargemPadrao = 36.0;
constexpr double kLinha = 14.0;

QSizeF tamanhoPagina(const Relatorio& r) {
    return r.orientacao == QPageLayout::Landscape ? QSizeF(kA4Longo, kA4Curto)
                                                  : QSizeF(kA4Curto, kA4Longo);
}

// The margins in points.
QMarginsF margens(const Relatorio& r) {
    // Margins of zero on all sides count as not given, so they yield 36 points rather than a page
    // without margins. Given ones go from millimetres to points: 10 mm becomes about 28.3.
    if (r.margensMm.isNull())
        return QMarginsF(kMargemPadrao, kMargemPadrao, kMargemPadrao, kMargemPadrao);
    return r.margensMm * (72.0 / 25.4);
}

}  // namespace

// Fixes the page count before building any page, since the last page alone carries the summary and
// footer. For a portrait page with default margins and three fields, rows start at 150 and end by
// 806, so 46 rows of 14 points fit and 100 rows take 3 pages.
QList<Pagina> paginar(const Relatorio& r) {
    // Read once, so that all pages of one call carry the same date and time. Without a valid
    // momento each call reads the clock anew, and a preview and a later PDF may then differ.
    const QDateTime momento = r.momento.isValid() ? r.momento : base::now();
    const QSizeF pagina = tamanhoPagina(r);
    const QMarginsF m = margens(r);
    const double largura = pagina.width();
    const double esquerda = m.left();
    const double util = largura - m.left() - m.right();
    const double fundo = pagina.height() - m.bottom();
    // Header: logo and title band, the fields, then the column titles and a rule.
    const double topoCampos = m.top() + 48;
    const double topoColunas = topoCampos + kLinha * r.campos.size() + 6;
    const double topoDetalhe = topoColunas + kLinha + 4;
    // At least one row, even when fields and margins use up the height: the next line divides by
    // this number.
    const int porPagina = std::max(1, int((fundo - topoDetalhe) / kLinha));
    // Division rounded up, and one page even for a report without rows.
    int total = std::max<int>(1, (int(r.linhas.size()) + porPagina - 1) / porPagina);
    // The summary and the footer go under the last line, on a page of their own when the last
    // page has no room for them.
    qsizetype linhasResumo = 0;
    for (const auto& coluna : r.resumo)
        linhasResumo = std::max(linhasResumo, coluna.size());
    // Room needed in row heights: the tallest summary column, one more for the gap above it, and
    // two for the footer. Three summary lines with a footer need 6.
    const int extras =
        int(linhasResumo) + (linhasResumo > 0 ? 1 : 0) + (r.rodape.isEmpty() ? 0 : 2);
    // With 46 rows a page, 90 rows leave 44 on page 2; 6 extra heights do not fit there, so a
    // third page is added. A report without rows never gets a second page.
    const int naUltima = int(r.linhas.size()) - (total - 1) * porPagina;
    if (extras > 0 && naUltima + extras > porPagina && !r.linhas.isEmpty())
        ++total;
    QList<Pagina> paginas;
    for (int n = 0; n < total; ++n) {
        Pagina p;
        p.areaLogo = QRectF(esquerda, m.top(), 90, 40);
        // The title keeps clear of the logo (90 wide plus a gap of 10) and of the page, date and
        // time block on the right (110 plus 10), hence the 220 taken off its width.
        p.textos.append(
            {QRectF(esquerda + 100, m.top(), util - 220, 24), r.titulo, Qt::AlignCenter, true, 14});
        const QStringList direita{
            QStringLiteral("Página: %1").arg(n + 1),
            QStringLiteral("Data: %1").arg(momento.date().toString(QStringLiteral("dd/MM/yyyy"))),
            QStringLiteral("Hora: %1").arg(momento.time().toString(QStringLiteral("HH:mm:ss")))};
        for (int i = 0; i < direita.size(); ++i)
            p.textos.append({QRectF(largura - m.right() - 110, m.top() + i * 12, 110, 12),
                             direita[i], Qt::AlignRight, false, 8});
        for (int i = 0; i < r.campos.size(); ++i) {
            const double y = topoCampos + i * kLinha;
            p.textos.append(
                {QRectF(esquerda, y, 60, kLinha), r.campos[i].first, Qt::AlignLeft, true, 9});
            p.textos.append({QRectF(esquerda + 62, y, util - 62, kLinha), r.campos[i].second,
                             Qt::AlignLeft, false, 9});
        }
        double x = esquerda;
        QList<QPair<double, double>> faixas;  // left and width of each column
        for (const Coluna& c : r.colunas) {
            // A column's largura is a fraction of the width between the margins: 0.25 of 523
            // points gives 130.75. Nothing scales the fractions, so a sum above 1 runs past the
            // right margin.
            faixas.append({x, c.largura * util});
            p.textos.append({QRectF(x, topoColunas, c.largura * util - 4, kLinha), c.titulo,
                             c.alinhamento, true, 9});
            x += c.largura * util;
        }
        p.linhas.append(QLineF(esquerda, topoCampos - 4, esquerda + util, topoCampos - 4));
        p.linhas.append(QLineF(esquerda, topoDetalhe - 2, esquerda + util, topoDetalhe - 2));
        // Clamped because a page added just for the summary starts beyond the last row: with 90
        // rows, its start of 92 becomes 90 and no row is drawn.
        const int de = std::min<int>(int(r.linhas.size()), n * porPagina);
        const int ate = std::min<int>(int(r.linhas.size()), de + porPagina);
        for (int l = de; l < ate; ++l) {
            const double y = topoDetalhe + (l - de) * kLinha;
            // The columns rule the loop: a row with fewer cells leaves blanks, and surplus cells
            // are not shown.
            for (int c = 0; c < faixas.size(); ++c)
                p.textos.append({QRectF(faixas[c].first, y, faixas[c].second - 4, kLinha),
                                 r.linhas[l].value(c), r.colunas[c].alinhamento, false, 9});
        }
        if (n == total - 1) {
            // The summary follows the last row of this page, or the column titles when the page
            // has no rows. The footer instead sits at the bottom margin.
            double y = topoDetalhe + (ate - de) * kLinha + 6;
            if (linhasResumo > 0) {
                p.linhas.append(QLineF(esquerda, y - 3, esquerda + util, y - 3));
                for (int c = 0; c < r.resumo.size(); ++c)
                    for (int l = 0; l < r.resumo[c].size(); ++l) {
                        const double x = esquerda + c * 220;
                        const double yl = y + l * kLinha;
                        p.textos.append({QRectF(x, yl, 150, kLinha), r.resumo[c][l].first,
                                         Qt::AlignLeft, true, 9});
                        p.textos.append({QRectF(x + 150, yl, 60, kLinha), r.resumo[c][l].second,
                                         Qt::AlignRight, false, 9});
                    }
            }
            if (!r.rodape.isEmpty())
                p.textos.append({QRectF(esquerda, fundo - kLinha, util / 2, kLinha), r.rodape,
                                 Qt::AlignLeft, false, 8});
        }
        paginas.append(p);
    }
    return paginas;
}

void desenhaPagina(QPainter& painter, const Relatorio& r, const Pagina& p) {
    painter.save();
    if (!r.logo.isNull())
        painter.drawImage(p.areaLogo, r.logo.scaled(p.areaLogo.size().toSize(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
    painter.setPen(Qt::black);
    for (const QLineF& l : p.linhas)
        painter.drawLine(l);
    for (const Texto& t : p.textos) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(t.tamanho);
        f.setBold(t.negrito);
        painter.setFont(f);
        // Single line and clipped to its area, so a long cell is cut at its column's edge instead
        // of wrapping over the next row.
        painter.drawText(t.area, (t.alinhamento | Qt::AlignVCenter).toInt() | Qt::TextSingleLine,
                         t.texto);
    }
    painter.restore();
}

namespace {

// Every page on a paged device whose painter works in points.
bool desenhaEm(QPagedPaintDevice& device, const Relatorio& r) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double escala = device.logicalDpiX() / 72.0;
    painter.scale(escala, escala);
    const QList<Pagina> paginas = paginar(r);
    for (int i = 0; i < paginas.size(); ++i) {
        // The device already starts on its first page; a break before it would leave a blank
        // sheet.
        if (i > 0)
            device.newPage();
        desenhaPagina(painter, r, paginas[i]);
    }
    return painter.end();
}

QPageLayout a4(const Relatorio& r) {
    // No device margins: paginar has already put the margins into the coordinates, and setting
    // them here too would shift the drawing twice.
    return QPageLayout(QPageSize(QPageSize::A4), r.orientacao, QMarginsF());
}

// The document's title and author, where PDF readers show them: the title in the document
// information and, with the author, in the XMP metadata.
QByteArray metadadosXmp(const QString& titulo, const QString& autor) {
    // Title and author are free text inside XML; an unescaped ampersand or angle bracket would
    // make the metadata malformed.
    const auto esc = [](const QString& t) { return t.toHtmlEscaped().toUtf8(); };
    return QByteArrayLiteral(
               "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
               "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
               "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' "
               "xmlns:dc='http://purl.org/dc/elements/1.1/'>"
               "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>") +
           esc(titulo) +
           QByteArrayLiteral("</rdf:li></rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>") +
           esc(autor) +
           QByteArrayLiteral(
               "</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF>"
               "</x:xmpmeta>\n<?xpacket end='w'?>");
}

}  // namespace

bool gravaPdf(const Relatorio& r, const QString& arquivo) {
    QPdfWriter pdf(arquivo);
    pdf.setPageLayout(a4(r));
    // At 72 dots per inch a device unit is a point, so desenhaEm scales by 1.
    pdf.setResolution(72);
    const QString titulo = r.tituloDocumento.isEmpty() ? r.titulo : r.tituloDocumento;
    pdf.setTitle(titulo);
    // Custom metadata replaces what the writer would generate itself, which is why it repeats the
    // title. Without an author the writer's own is kept.
    if (!r.autor.isEmpty())
        pdf.setDocumentXmpMetadata(metadadosXmp(titulo, r.autor));
    // The size is read only after desenhaEm has ended the painter, which completes the file.
    return desenhaEm(pdf, r) && QFile(arquivo).size() > 0;
}

// One image per page, its pixel size cut to whole numbers: 96 dpi gives 793 by 1122 in portrait.
QList<QImage> imagens(const Relatorio& r, int dpi) {
    QList<QImage> saida;
    const double escala = dpi / 72.0;
    const QSizeF pagina = tamanhoPagina(r);
    for (const Pagina& p : paginar(r)) {
        QImage img(QSize(int(pagina.width() * escala), int(pagina.height() * escala)),
                   QImage::Format_RGB32);
        // The image declares 72 dpi whatever dpi was asked for, so a 9-point font is 9 units high
        // before the painter's scale enlarges it. Declaring the real dpi would enlarge the text
        // twice.
        img.setDotsPerMeterX(int(72 / 0.0254));
        img.setDotsPerMeterY(int(72 / 0.0254));
        // A new QImage holds uninitialised pixels, and the page drawing paints no background.
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(escala, escala);
        desenhaPagina(painter, r, p);
        painter.end();
        saida.append(img);
    }
    return saida;
}

QImage logoRelatorio() {
    // Registers the resource before its path is read; a logo that cannot be loaded is a null
    // image, which desenhaPagina skips.
    iniciaRecursos();
    return QImage(QStringLiteral(":/relatorio/LOGOREL"));
}

Visualizacao::Visualizacao(const Relatorio& relatorio, QWidget* parent)
    : QDialog(parent), relatorio_(relatorio) {
    setObjectName(QStringLiteral("Visualizacao"));
    setWindowTitle(relatorio.tituloDocumento.isEmpty() ? relatorio.titulo
                                                       : relatorio.tituloDocumento);
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* pdf = new QPushButton(QStringLiteral("Salvar PDF"), this);
    pdf->setObjectName(QStringLiteral("btnSalvarPdf"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* b : {imprimir, pdf, fechar})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addLayout(botoes);
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("rolagem"));
    rolagem->setAlignment(Qt::AlignHCenter);
    auto* folhas = new QWidget(rolagem);
    auto* lf = new QVBoxLayout(folhas);
    // Rendered once, here; printing and saving draw from the report again, not from these images.
    const QList<QImage> paginas = imagens(relatorio_);
    paginas_ = int(paginas.size());
    for (const QImage& img : paginas) {
        auto* folha = new QLabel(folhas);
        folha->setPixmap(QPixmap::fromImage(img));
        folha->setFrameShape(QFrame::Box);
        lf->addWidget(folha, 0, Qt::AlignHCenter);
    }
    // Set only after the sheets are in their layout: QScrollArea does not show a widget whose
    // layout is added later.
    rolagem->setWidget(folhas);
    layout->addWidget(rolagem, 1);
    connect(imprimir, &QPushButton::clicked, this, &Visualizacao::imprime);
    connect(pdf, &QPushButton::clicked, this, &Visualizacao::salvaPdf);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void Visualizacao::imprime() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4(relatorio_));
    QPrintDialog dialogo(&printer, this);
    if (dialogo.exec() == QDialog::Accepted)
        desenhaEm(printer, relatorio_);
}

void Visualizacao::salvaPdf() {
    const QString arquivo =
        ui::chooseFileToSave(QStringLiteral("Salvar PDF"), QStringLiteral("Arquivo PDF|*.pdf"));
    // An empty name writes nothing.
    if (!arquivo.isEmpty())
        gravaPdf(relatorio_, arquivo);
}

}  // namespace kdv::report
