#include "printing/paginaImpressao.h"

#include "store/erros.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPen>

namespace zovi {

namespace {
constexpr double ColunasPorPolegada = 12; // 120 twips
constexpr double LinhasPorPolegada = 6;   // 240 twips
constexpr double PontosImpressora = 600;  // the unit of a rule's pen width
} // namespace

PaginaImpressao::PaginaImpressao(QPagedPaintDevice &dispositivoImpressao)
    : dispositivo(dispositivoImpressao) {
    if (!pintor.begin(&dispositivo))
        Falha("início do documento");
    pixelsColuna = dispositivo.logicalDpiX() / ColunasPorPolegada;
    pixelsLinha = dispositivo.logicalDpiY() / LinhasPorPolegada;
    DefineFonte("Courier New", 10);
}

PaginaImpressao::~PaginaImpressao() {
    if (pintor.isActive())
        pintor.end();
}

void PaginaImpressao::Falha(const QString &operacao) const {
    throw ErroZovi(ErroImpressora, "Erro da impressora: " + operacao);
}

double PaginaImpressao::LarguraEscala() const {
    return dispositivo.width() / pixelsColuna;
}

double PaginaImpressao::AlturaEscala() const {
    return dispositivo.height() / pixelsLinha;
}

void PaginaImpressao::DefineFonte(const QString &nome, double tamanho, bool negrito) {
    fonte = QFont(nome);
    fonte.setPointSizeF(tamanho);
    fonte.setBold(negrito);
    fonte.setStyleHint(QFont::TypeWriter);
}

void PaginaImpressao::DefineTamanho(double tamanho) {
    fonte.setPointSizeF(tamanho);
}

void PaginaImpressao::DefineNegrito(bool negrito) {
    fonte.setBold(negrito);
}

double PaginaImpressao::LarguraTexto(const QString &texto) const {
    return QFontMetricsF(fonte, &dispositivo).horizontalAdvance(texto) / pixelsColuna;
}

double PaginaImpressao::AlturaTexto() const {
    return QFontMetricsF(fonte, &dispositivo).height() / pixelsLinha;
}

QPointF PaginaImpressao::Ponto(double coluna, double linha) const {
    return {coluna * pixelsColuna, linha * pixelsLinha};
}

void PaginaImpressao::Imprime(const QString &texto, bool terminaLinha) {
    if (encerrado)
        Falha("documento encerrado");
    pintor.setFont(fonte);
    const QFontMetricsF metricas(fonte, &dispositivo);
    if (!texto.isEmpty())
        pintor.drawText(Ponto(X, Y) + QPointF(0, metricas.ascent()), texto);
    if (terminaLinha) {
        X = 0;
        Y += metricas.height() / pixelsLinha;
    } else {
        X += metricas.horizontalAdvance(texto) / pixelsColuna;
    }
}

void PaginaImpressao::ImprimeEm(double coluna, const QString &texto, bool terminaLinha) {
    X = coluna;
    Imprime(texto, terminaLinha);
}

void PaginaImpressao::NovaLinha() {
    Imprime({}, true);
}

void PaginaImpressao::Linha(double x1, double x2, double y, int espessura) {
    if (encerrado)
        Falha("documento encerrado");
    pintor.setPen(QPen(Qt::black, espessura * dispositivo.logicalDpiX() / PontosImpressora));
    pintor.drawLine(Ponto(x1, y), Ponto(x2, y));
}

void PaginaImpressao::NovaPagina() {
    if (encerrado || !dispositivo.newPage())
        Falha("nova página");
    X = 0;
    Y = 0;
}

void PaginaImpressao::Termina() {
    if (encerrado)
        return;
    encerrado = true;
    if (!pintor.end())
        Falha("fim do documento");
}

void PaginaImpressao::Aborta() {
    encerrado = true;
    if (pintor.isActive())
        pintor.end();
}

} // namespace zovi
