#pragma once

#include "store/indiceFichas.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zovi {

// Positions (from 1) of the characteristic string that a change of characteristics compares.
namespace Caracteristica {
constexpr int FormaTributacao = 1;
constexpr int FormaApuracao = 2;
constexpr int Qualificacao = 3;
constexpr int TipoEntidade = 4; // two characters
constexpr int AtivRural = 6;
constexpr int Retificadora = 7;
constexpr int LucroInflacionario = 9;
constexpr int LucroExploracao = 10;
constexpr int LucroExterior = 11;
constexpr int FundosClubes = 12;
constexpr int OperExteriorPessoa = 14;
constexpr int IsencaoReducao = 15;
constexpr int Refis = 16;
constexpr int Paes = 17;
constexpr int TrimestresApuracao = 18; // four characters
constexpr int RET = 22;
constexpr int AtivoExterior = 23;
constexpr int Diferenciadas = 24;
constexpr int FinorFinamFunres = 35;
} // namespace Caracteristica

// The characteristic strings of the existing declaration and of the new one, read by position.
class ComparacaoCaracteristicas {
public:
    ComparacaoCaracteristicas(const QString &existente, const QString &nova)
        : existente(existente), nova(nova) {}

    QString Existente(int posicao, int tamanho = 1) const {
        return existente.mid(posicao - 1, tamanho);
    }
    QString Nova(int posicao, int tamanho = 1) const { return nova.mid(posicao - 1, tamanho); }
    bool Difere(int posicao, int tamanho = 1) const {
        return Existente(posicao, tamanho) != Nova(posicao, tamanho);
    }

    // Exactly one of the two values at the position is in the set.
    bool Cruza(int posicao, int tamanho, const QStringList &conjunto) const {
        return conjunto.contains(Existente(posicao, tamanho)) !=
               conjunto.contains(Nova(posicao, tamanho));
    }
    // Both values at the position are in the set.
    bool AmbasEm(int posicao, const QStringList &conjunto) const {
        return conjunto.contains(Existente(posicao)) && conjunto.contains(Nova(posicao));
    }
    // The form of taxation changes between forms that keep the same sheets: real profit and
    // real profit with arbitration, presumed profit and presumed with arbitration.
    bool TrocaFormaEquivalente() const;
    // The form of taxation changes between the immune ("6") and the exempt ("7") entities.
    bool TrocaImuneIsenta() const;
    // The qualification moves between the groups {"1", "4"}, {"2"} and {"3"}.
    bool MudaGrupoQualificacao() const;

private:
    QString existente;
    QString nova;
};

// One change of characteristics: its case code (2 to 5 include, 7 or 9 replace), the existing
// declaration E and the new declaration N.
struct AlteracaoDeclaracao {
    int operacao = 0;
    qint64 existente = 0;
    qint64 nova = 0;
    ComparacaoCaracteristicas caracteristicas;
};

// E's In_IPI_Meses, kept for the excise-tax balances of the new declaration.
inline QString IPIMesesAnterior;

// Carries one sheet of the sheet index over from E to N, or gives N the sheet's blank rows. N is
// the current declaration; runs inside the transaction of the change.
void MigraDadosFicha(const std::array<QString, ColunasIndiceFichas> &entrada,
                     const AlteracaoDeclaracao &alteracao);

// A grid sheet period by period and column by column: E's rows where E has them, blank rows
// for the periods that E lacks.
void MigraFichaTrimestral(const std::array<QString, ColunasIndiceFichas> &entrada,
                          const AlteracaoDeclaracao &alteracao);
void MigraFichaMensal(const std::array<QString, ColunasIndiceFichas> &entrada,
                      const AlteracaoDeclaracao &alteracao);

// Record lists, record by record, each record with its dependent records under its new
// sequence.
void MigraEstabelecimentosIPI(qint64 existente, qint64 nova);
void MigraFichasEstabelecimento(qint64 seqAntigo, qint64 seqNovo, const QString &mesesIPI);
void MigraOperacoesExterior(const QString &ficha, qint64 existente, qint64 nova);
void MigraLucrosExterior(qint64 existente, qint64 nova);
void CopiaAtividadesIncentivadas(qint64 existente, qint64 nova);
void CopiaBensExterior(qint64 existente, qint64 nova);
void CopiaColigadasControladas(qint64 existente, qint64 nova);
void CopiaIRFonte(qint64 existente, qint64 nova);
void CopiaFundosClubes(qint64 existente, qint64 nova);
void CopiaDirigentesSocios(const QString &ficha, qint64 existente, qint64 nova);

} // namespace zovi
