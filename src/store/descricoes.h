#pragma once

#include <QString>

class QSqlRecord;

namespace zovi {

// The year of a declaration by its In_Situacao_Declaracao: "0" the calendar year, "1" the
// exercise year; "" for another value.
QString AnoDaSituacao(const QString &situacao);
// "Original" or "Retificadora" by In_Retificadora "0" or "1"; "" for another value.
QString TipoDeclaracao(const QString &retificadora);

// "SIM" when the flag holds "1", "NÃO" otherwise.
QString SimNao(const QString &indicador);

// The current declaration's year: the calendar year when normal, the exercise year in a
// special situation.
QString AnoDaDeclaracao();
// A period date (DDMM) as a full date of the declaration's year; "0101" stands for the last
// day of the year before.
QString DataPeriodoFormatada(const QString &diaMes);

// A five-line summary of a declaration for the backup, restore and import messages.
QString ResumoDeclaracao(const QString &cnpj, const QString &nome, const QString &situacao,
                         const QString &retificadora);

// What the confirmation windows show of a DECLARACAO row.
struct DadosConfirmacao {
    QString nome;
    QString cnpj;
    QString anoCalendario;
    QString tipo;
};
DadosConfirmacao TextosConfirmacao(const QSqlRecord &declaracao);

// Mode 0: the qualification line ("Qualificação da Pessoa Jurídica:  ..." or, for immune and
// exempt entities, "Tipo de Entidade:  ..."); mode 1: the code of the name given in place of
// the qualification or entity type. "" for a form of taxation outside 1 to 9. A code or name
// without its row throws ErroZovi (no current record).
QString TextoQualificacaoPJ(const QString &formaTributacao, const QString &qualificacao,
                            const QString &entidade, int modo);

// "Apuração do IRPJ e da CSLL por trimestre:" followed by each quarter with its assessment.
QString TextoApuracaoTrimestral(const QString &codigos);
// "Trimestres de Arbitramento:" followed by each arbitrated quarter.
QString TextoTrimestresArbitramento(const QString &indicadores);

// One characteristic line ("Lucro Inflacionário:  SIM"), or "" when the item does not apply
// to the form of taxation and qualification. The related flag is the second answer of item 1
// and the Refis flag of items 4 and 8.
QString TextoCaracteristicaDeclaracao(const QString &formaTributacao, const QString &qualificacao,
                                      const QString &item, const QString &valor,
                                      const QString &relacionado);

} // namespace zovi
