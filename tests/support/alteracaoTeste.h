#pragma once

#include "support/textoLegivel.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <ostream>

namespace zovi::teste {

// A DECLARACAO row of real profit, quarterly, over the whole calendar year, with every quarter
// and month flagged.
QVariantMap PerfilDeclaracao();

// The characteristic string of a stored declaration, position by position as the
// new-declaration dialog builds it.
QString CaracteristicasDeclaracao(qint64 chave);

// IndiceFichas for the sheet codes, in the given order, from their DIC_FICHAS rows.
void MontaIndice(const QStringList &fichas);

// The sheet index of each declaration, installed as the builder of the sheet index for as long
// as the object lives; a declaration without its own list gets `padrao`.
class IndicesDeTeste {
public:
    explicit IndicesDeTeste(QStringList padrao);
    ~IndicesDeTeste();
    void Define(qint64 chave, const QStringList &lista) { fichas[chave] = lista; }

private:
    QStringList padrao;
    QMap<qint64, QStringList> fichas;
    std::function<void()> anterior;
};

// Stores a declaration and, as a plain creation does, loads it with its sheet index, its group
// rows and the blank rows of its grid sheets.
qint64 CriaDeclaracaoComLinhas(const QVariantMap &perfil);

// As CriaDeclaracaoComLinhas, with every grid sheet's rows filled with values of their own.
qint64 CriaDeclaracaoPreenchida(const QVariantMap &perfil);

// Stores the new row of an include (In_Operacao 0) or a replacement (7 or 9) and loads it as
// the new-declaration dialog does before the change of characteristics; RegNova gets its key
// and period.
qint64 CriaDeclaracaoNova(const QVariantMap &perfil, int operacao);

// Gives every money and text value column of the declaration's rows of a grid table a value of
// its own.
void PreencheValores(const QString &tabela, qint64 chave);

// The declaration's rows of a table as text, without the key and the columns named, sorted;
// only those that meet the condition (SQL of the test) when there is one.
QStringList LinhasDeclaracao(const QString &tabela, qint64 chave, const QStringList &omitidas = {},
                             const QString &condicao = {});

// The declaration has rows in the table and every money value in them is 0.
bool SoLinhasEmBranco(const QString &tabela, qint64 chave);

// The sheets of the end-to-end tests: grid sheets of every period type and every record list
// that the change carries over (sheet 50A is left out, so its rows stay behind).
QStringList FichasDeTeste();

// Records of every list for the declaration, each parent with its dependent records: the head
// office (over the whole year) and a branch (April to September) with sheets 29 to 35, a
// foreign company with its result row and one without, an export with two remitters, an
// import with one, partners of sheets 49, 50A and 50B, an incentivised activity and an asset
// abroad. Values are distinct and money columns non-zero.
void CriaListas(qint64 chave);

// Records of the lists that CriaListas leaves out, as the change of characteristics carries
// them: two pension plans of sheet 19, an affiliate of sheet 51, a withholding of sheet 53 and
// a fund of sheet 55 (kept apart so that the fully filled declarations verify and print as
// before). Values are distinct and money columns non-zero.
void CriaListasRestantes(qint64 chave);

// Every row that belongs to the declaration, in every per-declaration table (dependent records
// through their parents), as "table|values" lines, sorted.
QStringList DespejaDeclaracao(qint64 chave);

// Every record-list row of the declaration (dependent records included), without the key, the
// parent's sequence and its own sequence, as "table|values" lines, sorted.
QStringList RegistrosDeclaracao(qint64 chave);

// The record line of the blank result row that a foreign company without one gets.
QString ResultadoExteriorEmBranco();

// The fields that the copy of sheets 09 and 47 may set to 0, by table.
QStringList CamposZeradosNaCopia(const QString &tabela);

} // namespace zovi::teste
