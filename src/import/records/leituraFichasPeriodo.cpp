/*
 * Reads the sheets whose records fill a row found by key: declaration, then month or quarter, then
 * column. LeValores is the common path: build the key, open the row, map the record into it,
 * cross-check, write, and store the record's key. It stops at the first step that fails or clears
 * RegistroValido. R02 and R03 follow similar steps with the declaration alone as key, and R02 also
 * reloads the current declaration. InstalaLeitoresPeriodo ties the record types to these readers,
 * none of which moves idx itself.
 */
#include "import/records/leituraFichasPeriodo.h"

#include "fileformat/leiauteFichas.h"
#include "import/checks/criticaPerfil.h"
#include "import/checks/criticasCruzadas.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "import/records/leituraRegistros.h"
#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/linhasFicha.h"
#include "store/mensagens.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace zovi {

namespace {

// The full key of a row: declaration, then period and column when the sheet has them.
struct ChaveLinha {
    QString tabela;
    CondicaoCampos campos;
};

// An empty result means the step failed; the callers then return without writing anything.
std::optional<RegistroTabela> AbreLinha(LeituraEmCurso &leitura, const ChaveLinha &chave) {
    return PassoLeitura(leitura, [&] { return AbreLinhaImportada(chave.tabela, chave.campos); });
}

// lida is the row as it was opened and linha the row after the mapping. False means the step
// failed, and the callers then do not store the record's key.
bool GravaLinha(LeituraEmCurso &leitura, const ChaveLinha &chave, const RegistroTabela &lida,
                const RegistroTabela &linha) {
    return PassoLeitura(leitura,
                        [&] {
                            GravaLinhaImportada(chave.tabela, chave.campos, lida, linha);
                            return true;
                        })
        .has_value();
}

// A step of its own, called after the row has been written, so a key is not stored for a row that
// failed.
bool GuardaChave(LeituraEmCurso &leitura) {
    return PassoLeitura(leitura,
                        [&] {
                            GravaChaveTXT(leitura);
                            return true;
                        })
        .has_value();
}

// Chooses the period part of the key: In_Trimestre or In_Mes taken from the record, or for Ficha56
// a fixed quarter 4 with column 1.
enum class Periodo { Trimestre, Mes, Ficha56 };

// The steps shared by the value-sheet readers, after the record has been read.
void LeValores(LeituraEmCurso &leitura, int idx, const QString &registro, Periodo periodo,
               bool guardaChave) {
    // RegistroValido is tested on both sides of the profile check: the first test spares a faulty
    // record that check, the second catches a fault raised during it.
    if (!leitura.RegistroValido || !Critica_Perfil(leitura, registro.left(4).trimmed()) ||
        !leitura.RegistroValido)
        return;
    // From here idx is used without a range check, so it must be a real row of the index.
    const QString ficha = std::as_const(IndiceFichas)[idx][IndiceFicha::Ficha];
    ChaveLinha chave{std::as_const(IndiceFichas)[idx][IndiceFicha::Tabela], {}};
    chave.campos.reserve(3);
    chave.campos.append({QStringLiteral("In_Declaracao"), leitura.IdDeclaracaoImportada});
    int coluna = 1;
    if (periodo == Periodo::Ficha56) {
        chave.campos.append({QStringLiteral("In_Trimestre"), 4});
    } else {
        // Counted from zero, characters 4 and 5 hold the period and 6 and 7 the column: a
        // quarterly record that starts "R04 0203" goes to quarter 2, column 3. With "0000" it goes
        // to quarter 4, column 1. A month of 0 is kept as 0.
        const int numero = NumeroChave(QStringView(registro).mid(4, 2));
        coluna = NumeroChave(QStringView(registro).mid(6, 2));
        if (coluna == 0)
            coluna = 1;
        if (periodo == Periodo::Mes)
            chave.campos.append({QStringLiteral("In_Mes"), numero});
        else
            chave.campos.append({QStringLiteral("In_Trimestre"), numero == 0 ? 4 : numero});
    }
    chave.campos.append({QStringLiteral("In_Coluna"), coluna});

    auto linha = AbreLinha(leitura, chave);
    if (!linha)
        return;
    // Must be copied before the mapping, which changes the row in place.
    const RegistroTabela lida = *linha;
    // The column serves both as part of the key and as the choice of the value's format code.
    Importa_Registro(leitura, ficha, registro, *linha, coluna);
    if (!leitura.RegistroValido)
        return;
    Criticas_Cruzadas(leitura, ficha, *linha, chave.tabela);
    if (!leitura.RegistroValido)
        return;
    if (!GravaLinha(leitura, chave, lida, *linha))
        return;
    // Works on the table by key and not on linha, so it has to follow the write of the row.
    if (periodo == Periodo::Trimestre && ficha.startsWith("58") && !PassoLeitura(leitura, [&] {
            ZeraMesesForaDoPeriodo(chave.tabela, chave.campos);
            return true;
        }))
        return;
    // False only for sheet 56A, whose records leave no key behind.
    if (guardaChave)
        GuardaChave(leitura);
}

} // namespace

void LerTrimestreColuna(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = QStringLiteral("(LerTrimestreColuna)");
    const QString registro = Obtem_Registro_TXT(leitura);
    LeValores(leitura, idx, registro, Periodo::Trimestre, true);
}

void LerMesColuna(LeituraEmCurso &leitura, int &idx) {
    const QString registro = Obtem_Registro_TXT(leitura);
    LeValores(leitura, idx, registro, Periodo::Mes, true);
}

// Same path as the other monthly sheets; only the routine that reads the record differs.
void LerMesColuna_PIS_PASEP(LeituraEmCurso &leitura, int &idx) {
    const QString registro = Obtem_Registro_TXT_PIS_PASEP(leitura);
    LeValores(leitura, idx, registro, Periodo::Mes, true);
}

void LerFicha56(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = "(LerFicha56)";
    const QString ficha = idx >= 0 && idx < LinhasIndiceFichas
                              ? std::as_const(IndiceFichas)[idx][IndiceFicha::Ficha]
                              : QString();
    // Any sheet 56 other than 56A takes its quarter and column from the record like the other
    // quarterly sheets. An idx outside the index gives an empty ficha and does not go this way.
    if (!ficha.isEmpty() && ficha != "56A") {
        LerTrimestreColuna(leitura, idx);
        return;
    }
    // Read before the test for an empty ficha, so the record is consumed in both cases.
    const QString registro = Obtem_Registro_TXT(leitura);
    // Without a sheet 56 the record reading has refused the record already.
    if (ficha.isEmpty())
        return;
    LeValores(leitura, idx, registro, Periodo::Ficha56, false);
}

void LerR02(LeituraEmCurso &leitura) {
    RotinaCorrente = "(LerR02)";
    const QString registro = Obtem_Registro_TXT(leitura);
    if (!leitura.RegistroValido)
        return;
    // The declaration has a single row, so its number is the whole key.
    const ChaveLinha chave{"DECLARACAO",
                           {{QStringLiteral("In_Declaracao"), leitura.IdDeclaracaoImportada}}};
    auto linha = AbreLinha(leitura, chave);
    if (!linha)
        return;
    const RegistroTabela lida = *linha;
    Importa_Registro(leitura, "02", registro, *linha, 1);
    // The cross checks run even after a failed mapping.
    Criticas_Cruzadas(leitura, "02", *linha, chave.tabela);
    if (leitura.RegistroValido) {
        if (!GravaLinha(leitura, chave, lida, *linha))
            return;
        if (!GuardaChave(leitura))
            return;
    }
    // Runs whether or not the record was accepted, and after the write, so the current declaration
    // is loaded from what the table now holds. A missing row throws and makes the step fail.
    const bool carregada = PassoLeitura(leitura, [&] {
                               const auto linha =
                                   PrimeiraLinha("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?",
                                                 {leitura.IdDeclaracaoImportada});
                               if (!linha)
                                   throw ErroZovi(Erro::SemRegistroCorrente, "DECLARACAO");
                               CarregaDeclaracaoCorrente(*linha);
                               return true;
                           }).has_value();
    if (!carregada)
        return;
    Atualiza_Pic();
    // Lets Qt handle pending events, such as repainting, in the middle of the import. Their
    // handlers run before this call returns.
    QCoreApplication::processEvents();
}

// Stricter than LerR02: a failed mapping ends it at once. It makes no cross checks and reloads
// nothing.
void LerR03(LeituraEmCurso &leitura) {
    RotinaCorrente = "(LerR03)";
    const QString registro = Obtem_Registro_TXT(leitura);
    if (!leitura.RegistroValido)
        return;
    const ChaveLinha chave{"REPRESENTANTE_RESPONSAVEL",
                           {{QStringLiteral("In_Declaracao"), leitura.IdDeclaracaoImportada}}};
    auto linha = AbreLinha(leitura, chave);
    if (!linha)
        return;
    const RegistroTabela lida = *linha;
    Importa_Registro(leitura, "03", registro, *linha, 1);
    if (!leitura.RegistroValido)
        return;
    // The key is stored only once the row has been written.
    if (GravaLinha(leitura, chave, lida, *linha))
        GuardaChave(leitura);
}

// A type listed twice would be defined twice, so each belongs to one list. The readers of R02 and
// R03 take no idx and are wrapped to fit the common signature.
void InstalaLeitoresPeriodo() {
    const auto instala = [](const QStringList &tipos, const LeitorRegistro &leitor) {
        for (const QString &t : tipos)
            DefineLeitorRegistro(t, leitor);
    };
    instala({"R04", "R05", "R06", "R07", "R08", "R09", "R10", "R12", "R13", "R14",
             "R15", "R17", "R18", "R36", "R38", "R45", "R46", "R47", "R48", "R58"},
            LerTrimestreColuna);
    instala({"R11", "R16", "R20", "R21", "R22", "R24", "R25", "R26", "R57"}, LerMesColuna);
    instala({"R23", "R27"}, LerMesColuna_PIS_PASEP);
    instala({"R56"}, LerFicha56);
    instala({"R02"}, [](LeituraEmCurso &leitura, int &) { LerR02(leitura); });
    instala({"R03"}, [](LeituraEmCurso &leitura, int &) { LerR03(leitura); });
}

} // namespace zovi
