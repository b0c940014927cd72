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

static void iniciaRecursos() {
    Q_INIT_RESOURCE(relatorio);
}

namespace kdv::report {

namespace {

// A4 portrait in points, with its margins.
constexpr double kLargura = 595.0;
constexpr double kAltura = 842.0;
constexpr double kMargem = 36.0;
constexpr double kLinha = 14.0;

}  // namespace

QList<Pagina> paginar(const Relatorio& r) {
    const QDateTime momento = r.momento.isValid() ? r.momento : base::now();
    const double util = kLargura - 2 * kMargem;
    // Header: logo and title band, the fields, then the column titles and a rule.
    const double topoCampos = kMargem + 48;
    const double topoColunas = topoCampos + kLinha * r.campos.size() + 6;
    const double topoDetalhe = topoColunas + kLinha + 4;
    const int porPagina = std::max(1, int((kAltura - kMargem - topoDetalhe) / kLinha));
    const int total = std::max<int>(1, (int(r.linhas.size()) + porPagina - 1) / porPagina);
    QList<Pagina> paginas;
    for (int n = 0; n < total; ++n) {
        Pagina p;
        p.areaLogo = QRectF(kMargem, kMargem, 90, 40);
        p.textos.append(
            {QRectF(kMargem + 100, kMargem, util - 220, 24), r.titulo, Qt::AlignCenter, true, 14});
        const QStringList direita{
            QStringLiteral("Página: %1").arg(n + 1),
            QStringLiteral("Data: %1").arg(momento.date().toString(QStringLiteral("dd/MM/yyyy"))),
            QStringLiteral("Hora: %1").arg(momento.time().toString(QStringLiteral("HH:mm:ss")))};
        for (int i = 0; i < direita.size(); ++i)
            p.textos.append({QRectF(kLargura - kMargem - 110, kMargem + i * 12, 110, 12),
                             direita[i], Qt::AlignRight, false, 8});
        for (int i = 0; i < r.campos.size(); ++i) {
            const double y = topoCampos + i * kLinha;
            p.textos.append(
                {QRectF(kMargem, y, 60, kLinha), r.campos[i].first, Qt::AlignLeft, true, 9});
            p.textos.append({QRectF(kMargem + 62, y, util - 62, kLinha), r.campos[i].second,
                             Qt::AlignLeft, false, 9});
        }
        double x = kMargem;
        QList<QPair<double, double>> faixas;  // left and width of each column
        for (const Coluna& c : r.colunas) {
            faixas.append({x, c.largura * util});
            p.textos.append({QRectF(x, topoColunas, c.largura * util - 4, kLinha), c.titulo,
                             c.alinhamento, true, 9});
            x += c.largura * util;
        }
        p.linhas.append(QLineF(kMargem, topoCampos - 4, kLargura - kMargem, topoCampos - 4));
        p.linhas.append(QLineF(kMargem, topoDetalhe - 2, kLargura - kMargem, topoDetalhe - 2));
        const int de = n * porPagina;
        const int ate = std::min<int>(int(r.linhas.size()), de + porPagina);
        for (int l = de; l < ate; ++l) {
            const double y = topoDetalhe + (l - de) * kLinha;
            for (int c = 0; c < faixas.size(); ++c)
                p.textos.append({QRectF(faixas[c].first, y, faixas[c].second - 4, kLinha),
                                 r.linhas[l].value(c), r.colunas[c].alinhamento, false, 9});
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
        if (i > 0)
            device.newPage();
        desenhaPagina(painter, r, paginas[i]);
    }
    return painter.end();
}

QPageLayout a4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

}  // namespace

bool gravaPdf(const Relatorio& r, const QString& arquivo) {
    QPdfWriter pdf(arquivo);
    pdf.setPageLayout(a4());
    pdf.setResolution(72);
    pdf.setTitle(r.titulo);
    return desenhaEm(pdf, r) && QFile(arquivo).size() > 0;
}

QList<QImage> imagens(const Relatorio& r, int dpi) {
    QList<QImage> saida;
    const double escala = dpi / 72.0;
    for (const Pagina& p : paginar(r)) {
        QImage img(QSize(int(kLargura * escala), int(kAltura * escala)), QImage::Format_RGB32);
        img.setDotsPerMeterX(int(72 / 0.0254));
        img.setDotsPerMeterY(int(72 / 0.0254));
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
    iniciaRecursos();
    return QImage(QStringLiteral(":/relatorio/LOGOREL"));
}

Visualizacao::Visualizacao(const Relatorio& relatorio, QWidget* parent)
    : QDialog(parent), relatorio_(relatorio) {
    setObjectName(QStringLiteral("Visualizacao"));
    setWindowTitle(relatorio.titulo);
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
    const QList<QImage> paginas = imagens(relatorio_);
    paginas_ = int(paginas.size());
    for (const QImage& img : paginas) {
        auto* folha = new QLabel(folhas);
        folha->setPixmap(QPixmap::fromImage(img));
        folha->setFrameShape(QFrame::Box);
        lf->addWidget(folha, 0, Qt::AlignHCenter);
    }
    rolagem->setWidget(folhas);
    layout->addWidget(rolagem, 1);
    connect(imprimir, &QPushButton::clicked, this, &Visualizacao::imprime);
    connect(pdf, &QPushButton::clicked, this, &Visualizacao::salvaPdf);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void Visualizacao::imprime() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4());
    QPrintDialog dialogo(&printer, this);
    if (dialogo.exec() == QDialog::Accepted)
        desenhaEm(printer, relatorio_);
}

void Visualizacao::salvaPdf() {
    const QString arquivo =
        ui::chooseFileToSave(QStringLiteral("Salvar PDF"), QStringLiteral("Arquivo PDF|*.pdf"));
    if (!arquivo.isEmpty())
        gravaPdf(relatorio_, arquivo);
}

}  // namespace kdv::report
