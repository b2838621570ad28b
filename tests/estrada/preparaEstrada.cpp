// The road test's program folder: a fresh copy of the database the build made, holding one fully
// filled declaration of real profit (sheets 04A, 09A and 11 among them), listed and closed.
// Usage: prepara_estrada <empty folder>
// Or, on the road test's display: prepara_estrada --destaque <#rrggbb> [left top right bottom],
// the box that the pixels of that colour (within a shade) fill on the screen, or in the part of
// it given, as "left top right bottom": where the highlighted cell or node stands.
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"

#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace {

// The style draws a highlight a shade off the palette's colour.
bool Perto(QRgb a, QRgb b) {
    constexpr int Tolerancia = 24;
    return std::abs(qRed(a) - qRed(b)) <= Tolerancia &&
           std::abs(qGreen(a) - qGreen(b)) <= Tolerancia &&
           std::abs(qBlue(a) - qBlue(b)) <= Tolerancia;
}

int Destaque(const QColor &cor, QRect parte) {
    QScreen *tela = QGuiApplication::primaryScreen();
    if (!tela)
        return 1;
    const QImage imagem = tela->grabWindow(0).toImage();
    parte = parte.isNull() ? imagem.rect() : parte & imagem.rect();
    QRect caixa;
    for (int y = parte.top(); y <= parte.bottom(); ++y)
        for (int x = parte.left(); x <= parte.right(); ++x)
            if (Perto(imagem.pixel(x, y), cor.rgb()))
                caixa |= QRect(x, y, 1, 1);
    if (caixa.isEmpty())
        return 1;
    std::printf("%d %d %d %d\n", caixa.left(), caixa.top(), caixa.right(), caixa.bottom());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    using namespace zovi;
    if ((argc == 3 || argc == 7) && QByteArray(argv[1]) == "--destaque") {
        QGuiApplication aplicacao(argc, argv);
        QRect parte;
        if (argc == 7)
            parte.setCoords(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                            std::atoi(argv[6]));
        return Destaque(QColor(QString::fromLatin1(argv[2])), parte);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: prepara_estrada <pasta>\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    DefineMontagemIndiceFichas(MontaArvoreFichas);
    CaixaRoteirizada caixa;
    DefineCaixa(&caixa);
    const QString pasta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const teste::PastaProgramaTemporaria montada;
    for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
        if (!QFile::copy(QDir(montada.Caminho()).filePath(nome), QDir(pasta).filePath(nome))) {
            std::fprintf(stderr, "não copiou %s\n", nome);
            return 1;
        }
    teste::AbreBancoNaPasta(pasta);
    teste::PreparaMotorFichas();
    const qint64 chave = teste::CriaDeclaracaoCompleta(teste::PerfilCompleto(1));
    // Its blank representative row, as the program's creation gives every declaration.
    Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)", {chave});
    FechaBancoPrincipal();
    std::printf("%lld\n", static_cast<long long>(chave));
    return caixa.exibidas.isEmpty() ? 0 : 1;
}
