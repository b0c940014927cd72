// The reminder memo of the technology windows, offscreen.

#include <QtTest>

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "tech/forms/UFuncIntegracaoTelas.h"

using namespace kdv::tech;

// Puts a hidden memo holding old text into a shown window, passes it to ExibeLembrete, then checks
// the result twice: first through widget properties, then in the rendered pixels, since a palette
// can be set without being what gets painted.
class TestLembrete : public QObject {
    Q_OBJECT

private slots:
    void reminderIsWhiteBoldOnRed() {
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* memo = new QPlainTextEdit(&janela);
        memo->setPlainText(QStringLiteral("texto anterior"));
        memo->setVisible(false);
        layout->addWidget(memo);
        janela.resize(420, 90);
        janela.show();
        // The memo must start hidden, or the later visibility check would pass without
        // ExibeLembrete doing anything.
        QVERIFY(memo->isHidden());

        ExibeLembrete(memo, QStringLiteral("Veículo com escolta: ligar antes de bloquear"));

        QVERIFY(!memo->isHidden());
        QCOMPARE(memo->toPlainText(),
                 QStringLiteral("Veículo com escolta: ligar antes de bloquear"));
        QCOMPARE(memo->document()->blockCount(), 1);
        QVERIFY(memo->font().bold());
        QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::red));
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(Qt::white));

        // What the operator sees: red behind the text, white letters on it.
        const QImage imagem = memo->viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("KDV_SCREENSHOT_DIR"))
            janela.grab().save(qEnvironmentVariable("KDV_SCREENSHOT_DIR") +
                               QStringLiteral("/lembrete.png"));
        // Three pixels in from the bottom-right corner, the short left-aligned text does not
        // reach, so this samples pure background.
        QCOMPARE(imagem.pixelColor(imagem.width() - 3, imagem.height() - 3), QColor(Qt::red));
        bool branco = false;
        // Antialiased glyph edges blend with the red, so one fully white pixel in the left half is
        // enough.
        for (int y = 0; y < imagem.height() && !branco; ++y)
            for (int x = 0; x < imagem.width() / 2 && !branco; ++x)
                branco = imagem.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(branco);
    }
};

QTEST_MAIN(TestLembrete)
#include "tst_lembrete.moc"
