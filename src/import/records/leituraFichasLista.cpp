/*
 * Reads the sheets kept as lists of rows, and the parent records 39, 41 and 43 with their children
 * 40, 42 and 44. InstalaLeitoresLista ties each record type to its reader. A reader takes a record
 * through LeEChecaRegistro, stores it, and then peeks with Espia so that idx describes the next
 * record. Children are linked by the id that the parent's insertion returns, so the parent must be
 * stored before them. A failed profile check makes a reader return before that peek.
 */
#include "import/records/leituraFichasLista.h"

#include "import/checks/criticaDominio.h"
#include "import/checks/criticaPerfil.h"
#include "import/checks/criticasCruzadas.h"
#include "import/checks/respostasGuardadas.h"
#include "import/errosImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "import/records/leituraRegistros.h"
#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/nomesCodigos.h"

namespace zovi {

namespace {

// Reads the record at the position and checks it against the profile; True when it may be
// stored. perfil tells whether the profile check passed.
bool LeEChecaRegistro(LeituraEmCurso &leitura, QString &registro, bool &perfil) {
    // Starts as absent, so a reading that reports no sheet also skips the profile check below.
    int indice = IndiceFichaAusente;
    registro = Obtem_Registro_TXT(leitura, &indice);
    // The sheet as the reading found it, unless a step given up there has turned the type to the
    // trailer's, which has none.
    if (!registro.isEmpty()) {
        RotinaCorrente = QStringLiteral("(Obtem_IndFicha)");
        if (leitura.TipoRegistro == TipoRegistroTrailer)
            indice = IndiceFichaAusente;
    }
    // A record of a sheet that the declaration lacks has had its profile check in the reading.
    perfil = registro.isEmpty() || indice == IndiceFichaAusente ||
             Critica_Perfil(leitura, registro.left(4).trimmed());
    // False with perfil True means a record with some other fault. The loops over children go on
    // after such a record, while a False perfil ends them.
    return perfil && leitura.RegistroValido;
}

// Peeks at the next record's type and sheet.
void Espia(LeituraEmCurso &leitura, int &idx, QString &tipo) {
    // idx is replaced along with the type, so whatever is needed from the current sheet must be
    // taken before this call.
    tipo = Obtem_Tipo(leitura);
    idx = Obtem_IndFicha(leitura, tipo);
}

// The next order number of a sheet's rows (the counter lives for the whole import).
int ProximaOrdem(LeituraEmCurso &leitura, const QString &ficha) {
    // A sheet not yet counted starts at 0 and its first row gets 1. The count is kept under the
    // exact text passed, so two codes that differ only by a letter are numbered apart.
    return ++leitura.OrdensFichas[ficha];
}

// The sheets whose rows the import numbers: 19, 49, 51 and 55. The others (37, 50A, 50B, 52 and
// 53) are numbered by their windows when they are shown.
bool NumeraLinhas(const QString &ficha) {
    static const QStringList fichas = {"19", "49", "51", "55"};
    // Only the number of the sheet is compared: "50A" is looked up as "50" and is not numbered.
    return fichas.contains(ficha.left(2));
}

// For rows that hang straight from the declaration. The child rows carry their parent's id
// instead.
void DefineDeclaracao(const LeituraEmCurso &leitura, RegistroTabela &linha) {
    DefineValorColuna(linha, QStringLiteral("In_Declaracao"), leitura.IdDeclaracaoImportada);
}

// The operations of sheets 39 and 41 with their children 40 and 42.
void LerOperacao(LeituraEmCurso &leitura, int &idx, const QString &pai, const QString &filho,
                 const char *semPai) {
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(leitura, registro, perfil);
    // A refused parent returns before the peek, so idx stays on its sheet and none of its children
    // are read here.
    if (!perfil || FichaDaLinhaIndice(idx) != pai || !valido)
        return;
    int filhos = 0;
    const auto operacao = InsereRegistroImportado(
        leitura, pai, TabelaDaLinhaIndice(idx), registro,
        [&](RegistroTabela &linha) {
            DefineDeclaracao(leitura, linha);
            DefineValorColuna(linha, QStringLiteral("In_Ficha"), pai);
            // Starts at zero; the update after the loop writes the real count once the children
            // have been read.
            DefineValorColuna(linha, QStringLiteral("Qt_Remetentes_Destinatarios"), 0);
        },
        [](RegistroTabela &linha) {
            // A code made up wholly of zeros is replaced by a null string. The comparison is with
            // the full width, eight digits here and five for the next code, so a shorter run of
            // zeros would be kept as it is.
            if (linha.Valor("Co_Produto_NCM").toString() == "00000000")
                DefineValorColuna(linha, QStringLiteral("Co_Produto_NCM"), QString());
            if (linha.Valor("Co_Natureza_CNC").toString() == "00000")
                DefineValorColuna(linha, QStringLiteral("Co_Natureza_CNC"), QString());
        });
    QString tipo;
    Espia(leitura, idx, tipo);
    // A record of an absent sheet does not end the run of children. It is read like them, but
    // doFilho keeps it from being stored.
    while (tipo != TipoRegistroTrailer && (tipo.endsWith(filho) || idx == IndiceFichaAusente)) {
        if (leitura.PosicaoArquivo >= PosicaoFimLeitura)
            return;
        const bool doFilho = tipo.endsWith(filho);
        const bool filhoValido = LeEChecaRegistro(leitura, registro, perfil);
        if (!perfil)
            return;
        // Reached when the parent passed its checks but its insertion returned no id. There is
        // nothing to link the child to, so it gets a warning with the caller's message code
        // instead of a row.
        if (!operacao) {
            grava_erro(AvisoImportacao, leitura.SequenciaRegistro, "R" + filho, 1, semPai);
        } else if (filhoValido && doFilho) {
            // idx dates from the peek before the read, so it still names the child's own sheet and
            // table.
            const QString ficha = FichaDaLinhaIndice(idx);
            InsereRegistroImportado(
                leitura, ficha, TabelaDaLinhaIndice(idx), registro,
                [&](RegistroTabela &linha) {
                    DefineValorColuna(linha, QStringLiteral("In_Ficha"), ficha);
                    DefineValorColuna(linha, QStringLiteral("In_Seq_Ent_Sai"), *operacao);
                },
                [&](RegistroTabela &linha) {
                    // One counter serves twice: it numbers the children from 1 and ends as the
                    // total for the parent's row.
                    DefineValorColuna(linha, QStringLiteral("N"), ++filhos);
                });
        }
        Espia(leitura, idx, tipo);
    }
    // Without children the zero written at the insertion already holds, so no update is needed.
    if (operacao && filhos > 0)
        PassoLeitura(leitura, [&] {
            // Only the count changes: the answers kept about the table's rows hold.
            static const QString contagem = QStringLiteral(
                "UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Qt_Remetentes_Destinatarios = ? "
                "WHERE In_Declaracao = ? AND In_Ficha = ? AND In_Seq_Ent_Sai = ?");
            // Same order as the marks in the command: count, declaration, sheet, operation.
            // ligados only points into this array, so the array must outlive the execution.
            const QVariant valores[] = {filhos, leitura.IdDeclaracaoImportada, pai, *operacao};
            const QVariant *ligados[] = {&valores[0], &valores[1], &valores[2], &valores[3]};
            // Named so that it lives until the step returns and thus spans the command; a
            // temporary would be gone before it.
            const EscritaAnotada anotada(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"));
            ExecutaComando(contagem, ValoresLigados(ligados));
            return true;
        });
}

} // namespace

// Takes one record per call. A refused record returns before the peek and leaves idx as it was.
void LerFicha19(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = "(LerFicha19)";
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(leitura, registro, perfil);
    if (!perfil || FichaDaLinhaIndice(idx) != "19" || !valido)
        return;
    InsereRegistroImportado(
        leitura, "19", TabelaDaLinhaIndice(idx), registro,
        [&](RegistroTabela &linha) { DefineDeclaracao(leitura, linha); },
        [&](RegistroTabela &linha) {
            DefineValorColuna(linha, QStringLiteral("N"), ProximaOrdem(leitura, "19"));
        });
    QString tipo;
    // The type is dropped; only the new idx goes back to the caller.
    Espia(leitura, idx, tipo);
}

void LerFicha54(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = "(LerFicha54)";
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(leitura, registro, perfil);
    if (!perfil || FichaDaLinhaIndice(idx) != "54" || !valido)
        return;
    InsereRegistroImportado(
        leitura, "54", TabelaDaLinhaIndice(idx), registro,
        [&](RegistroTabela &linha) { DefineDeclaracao(leitura, linha); },
        [](RegistroTabela &linha) {
            // Both names are looked up from codes in the same row, so the mapping must have filled
            // the codes first.
            DefineValorColuna(linha, QStringLiteral("No_Tipo_Bem"),
                              NomeTipoBem(linha.Valor("Co_Tipo_Bem").toString()));
            DefineValorColuna(linha, QStringLiteral("No_PAIS"),
                              NomePais(linha.Valor("Co_pais").toString()));
        });
    QString tipo;
    Espia(leitura, idx, tipo);
}

void LerFichaRegistros(LeituraEmCurso &leitura, int &idx, QString &tipo) {
    RotinaCorrente = "(LerFichaRegistros)";
    // Checked once on the type before anything is read. On failure one record is skipped by
    // LerDummy and the reader gives up the run.
    if (!Critica_Perfil(leitura, tipo.trimmed())) {
        LerDummy(leitura, idx);
        return;
    }
    // Fixed before the loop because idx moves with each peek. The whole code is compared, so a run
    // of "50A" ends where "50B" begins.
    const QString ficha = FichaDaLinhaIndice(idx);
    const QString tabela = TabelaDaLinhaIndice(idx);
    while (FichaDaLinhaIndice(idx) == ficha && tipo != TipoRegistroTrailer) {
        if (leitura.PosicaoArquivo >= PosicaoFimLeitura)
            return;
        QString registro;
        bool perfil = true;
        // A faulty record ends the run here, unlike in the loops over children, and idx and tipo
        // keep the values they had before it was read.
        if (!LeEChecaRegistro(leitura, registro, perfil))
            return;
        InsereRegistroImportado(
            leitura, ficha, tabela, registro,
            [&](RegistroTabela &linha) {
                DefineDeclaracao(leitura, linha);
                // These rows keep the whole sheet code, letter included, so that "50A" and "50B"
                // can be told apart.
                if (ficha.startsWith("49") || ficha.startsWith("50"))
                    DefineValorColuna(linha, QStringLiteral("In_Ficha"), ficha);
            },
            [&](RegistroTabela &linha) {
                if (NumeraLinhas(ficha))
                    DefineValorColuna(linha, QStringLiteral("N"), ProximaOrdem(leitura, ficha));
            });
        // Refreshes both values that the loop condition tests; without it the loop would judge the
        // next record by the last one.
        Espia(leitura, idx, tipo);
    }
}

// The last argument is the message code for children whose operation was not stored.
void LerFicha39_40(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = "(LerFicha39_40)";
    LerOperacao(leitura, idx, "39", "40", "900705");
}

void LerFicha41_42(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = "(LerFicha41_42)";
    LerOperacao(leitura, idx, "41", "42", "900745");
}

// Stores a company and at once a blank row for it in the table of sheet 44, which a later R44
// fills. Unlike LerOperacao, a refused R43 does not end the reader: empresa stays empty and the
// child records are read and dropped without a warning from here.
void LerFicha43_44(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = "(LerFicha43_44)";
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(leitura, registro, perfil);
    if (!perfil || FichaDaLinhaIndice(idx) != "43")
        return;
    std::optional<qint64> empresa;
    // Relies on the index listing sheet 44 right after 43, and must be taken before the peek below
    // moves idx.
    const QString tabela44 = TabelaDaLinhaIndice(idx + 1);
    if (valido) {
        empresa = InsereRegistroImportado(
            leitura, "43", TabelaDaLinhaIndice(idx), registro,
            [&](RegistroTabela &linha) {
                DefineDeclaracao(leitura, linha);
                // Placeholder until the end of the import, when the value comes from the company's
                // row of sheet 44.
                DefineValorColuna(linha, QStringLiteral("Va_Lucro_Liquido_Per_Base"), 0);
            },
            [](RegistroTabela &) {});
        if (empresa && !PassoLeitura(leitura, [&] {
                const QVariant valor = *empresa;
                const QVariant *ligado = &valor;
                // The new row holds just the company's number. Its own id is noted along with that
                // key, so the row can later be opened by company.
                const qint64 id = ExecutaInsercao("INSERT INTO " + NomeTabela(tabela44) +
                                                      " (In_Seq_Empresa) VALUES (?)",
                                                  ValoresLigados(&ligado, 1));
                AnotaLinhasEmBranco(tabela44, QStringLiteral("In_Seq_Empresa"), *empresa, id);
                return true;
            }))
            return;
    }
    QString tipo;
    Espia(leitura, idx, tipo);
    while (tipo != TipoRegistroTrailer && (tipo.endsWith("44") || idx == IndiceFichaAusente) &&
           leitura.PosicaoArquivo < PosicaoFimLeitura) {
        // Told from the type, since the loop also lets in records of absent sheets, which must not
        // be stored as children.
        const bool doFilho = tipo.endsWith("44");
        const bool filhoValido = LeEChecaRegistro(leitura, registro, perfil);
        if (!perfil)
            return;
        if (empresa && filhoValido && doFilho) {
            // The company alone is the key, so a second R44 of the same company opens the same row
            // again.
            const CondicaoCampos chave{{QStringLiteral("In_Seq_Empresa"), *empresa}};
            auto linha = PassoLeitura(leitura, [&] { return AbreLinhaImportada(tabela44, chave); });
            if (!linha)
                return;
            const RegistroTabela lida = *linha;
            Importa_Registro(leitura, FichaDaLinhaIndice(idx), registro, *linha, 1);
            // Set again after the mapping, so that the row keeps the company it was opened with.
            DefineValorColuna(*linha, QStringLiteral("In_Seq_Empresa"), *empresa);
            if (leitura.RegistroValido) {
                // A failed cross check empties empresa, so any further R44 of this company is read
                // but not stored. A fault found by the mapping alone leaves empresa in place, and
                // the next R44 can still fill the row.
                Criticas_Cruzadas(leitura, FichaDaLinhaIndice(idx), *linha, tabela44);
                // The company's net profit is set from this row when the import ends.
                if (!leitura.RegistroValido)
                    empresa.reset();
                else if (!PassoLeitura(leitura, [&] {
                             GravaLinhaImportada(tabela44, chave, lida, *linha);
                             GravaChaveTXT(leitura);
                             return true;
                         }))
                    return;
            }
        }
        Espia(leitura, idx, tipo);
    }
}

// Types R40, R42 and R44 get no reader here, because the readers of their parents consume them.
void InstalaLeitoresLista() {
    DefineLeitorRegistro("R19", LerFicha19);
    DefineLeitorRegistro("R39", LerFicha39_40);
    DefineLeitorRegistro("R41", LerFicha41_42);
    DefineLeitorRegistro("R43", LerFicha43_44);
    DefineLeitorRegistro("R54", LerFicha54);
    for (const char *t : {"R37", "R49", "R50", "R51", "R52", "R53", "R55"})
        DefineLeitorRegistro(t, [](LeituraEmCurso &leitura, int &idx) {
            // A copy: the reader advances this text with its peeks, and the changes are not
            // written back from here.
            QString tipo = leitura.TipoRegistro;
            LerFichaRegistros(leitura, idx, tipo);
        });
}

} // namespace zovi
