#pragma once

#include <QString>
#include <QVariant>

namespace zovi {

// In_Modulo of ERRO_PENDENCIA.
constexpr int ModuloVerificacao = 1;
constexpr int ModuloImportacao = 3;
// In_Mensagem as recorded: "2" error, "4" warning.
inline const QString PendenciaErro = "2";
inline const QString PendenciaAviso = "4";

// The fiscal flags: position n (1 to 228) is flag n, "0" or "1".
constexpr int QtdParametrosFiscais = 228;
inline QString ParametroFiscal = QString(QtdParametrosFiscais, QLatin1Char('0'));
inline QString ParametroValor = QString(QtdParametrosFiscais, QLatin1Char('0'));

// Records one pending issue of the current declaration in ERRO_PENDENCIA: the message's text
// completed with the line or ordinal, its kind, the sheet's folder and description, and the
// message's fiscal flag. The optional arguments are left invalid when not given: the record's
// sequence text, the line, the column or period, an ordinal shown in the text, the establishment.
void GravaPendencia(const QString &codigo, const QString &ficha, const QVariant &sequencia = {},
                    const QVariant &linha = {}, const QVariant &coluna = {},
                    const QVariant &ordinal = {}, const QVariant &estabelecimento = {});

// At least two digits for 0 to 99, three for 100 to 999, four otherwise: 7 "07", -5 "-0005".
QString FormataNumeroLinha(long numero);
// The first "#1" replaced by the number (FormataNumeroLinha), or by the value and "º".
QString MensagemComNumero(const QString &texto, long numero);
QString MensagemComOrdinal(const QString &texto, const QString &valor);
// Every "##" becomes CR LF.
QString TrocaQuebraLinha(const QString &texto);
// The label naming the record and line of a pending issue.
QString RotuloLinhaSequencia(const QString &sequencia, long linhaPadrao, long linhaDada);

} // namespace zovi
