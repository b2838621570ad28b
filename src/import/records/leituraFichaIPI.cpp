/*
 * Stores an establishment record of sheet 28 and the run of records of sheets 29 to 35 that
 * follows it. LerFichaIPI inserts the R28, reloads it as the current establishment, creates its
 * credit and debit rows, then reads child after child while a peek at the next record shows that
 * the run goes on. The id given by the insertion links the children to their parent, so the parent
 * must be stored first. Without that id the children are skipped with a warning each.
 * RegistroValido, shared through the reading, decides whether a record is stored.
 */
#include "import/records/leituraFichaIPI.h"

#include "import/checks/criticaDominio.h"
#include "import/checks/criticaPerfil.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/records/leituraRegistros.h"
#include "import/records/linhasImportadas.h"
#include "sheets/records/saldosIPI.h"
#include "store/consulta.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/linhasFicha.h"
#include "store/mensagens.h"
#include "store/moeda.h"

#include <QHash>

namespace zovi {

namespace {

// Only the first two characters count, so a code with a letter after its number gives the plain
// number. The -1 for no sheet falls outside 29 to 35, which is why the loops test
// IndiceFichaAusente apart.
int NumeroFicha(int idx) {
    const QString f = FichaDaLinhaIndice(idx);
    return f.isEmpty() ? -1 : NumeroChave(QStringView(f).left(2));
}

// Must run after each consumed record: the loops below decide on the type and idx that it leaves.
void Espia(LeituraEmCurso &leitura, int &idx) {
    leitura.TipoRegistro = Obtem_Tipo(leitura);
    idx = Obtem_IndFicha(leitura, leitura.TipoRegistro);
}

// Sheet 29: the balance of the month as the sheet's Ok stores it, signed, with its side.
void CalculaSaldo(RegistroTabela &linha) {
    // The columns hold raw amounts, so they go in through DeBruto and come back through Bruto with
    // no scaling here.
    const auto quantia = [&](const char *c) { return Moeda::DeBruto(linha.Valor(c).toLongLong()); };
    const SaldosIPI::Saldo saldo = SaldosIPI::IPI_CalculaSaldoApurado(
        quantia("Linha_01"), quantia("Linha_02"), quantia("Linha_03"));
    DefineValorColuna(linha, QStringLiteral("In_Credor_Devedor"), saldo.codigo);
    DefineValorColuna(linha, QStringLiteral("Linha_04"), qlonglong(saldo.valor.Bruto()));
}

// The sheet number picks the way of storing: 29 inserts a row with a computed balance, 30 and 31
// fill a row opened by its key, 32 to 35 insert numbered rows. A record of another sheet changes
// nothing. ordens belongs to the caller and lasts for one establishment.
void GuardaFilho(LeituraEmCurso &leitura, int idx, const QString &registro, qint64 estabelecimento,
                 QHash<QString, int> &ordens) {
    const QString ficha = FichaDaLinhaIndice(idx);
    const QString tabela = TabelaDaLinhaIndice(idx);
    const int n = NumeroChave(QStringView(ficha).left(2));
    if (n == 29) {
        // Counted from zero, characters 4 and 5 hold the month and 6 and 7 the period: a record
        // that starts "R29 0302" gives month "03" and period 2.
        const int periodo = NumeroChave(QStringView(registro).mid(6, 2));
        InsereRegistroImportado(
            leitura, ficha, tabela, registro,
            [&](RegistroTabela &linha) {
                DefineValorColuna(linha, QStringLiteral("In_Seq_Estabelecimento"), estabelecimento);
                DefineValorColuna(linha, QStringLiteral("In_Mes"), registro.mid(4, 2));
                DefineValorColuna(linha, QStringLiteral("In_Periodo"), registro.mid(6, 2));
                // Reads Linha_01 to Linha_03 from the row, so it needs them filled by then.
                CalculaSaldo(linha);
            },
            [](RegistroTabela &) {}, periodo);
    } else if (n == 30 || n == 31) {
        int coluna = NumeroChave(QStringView(registro).mid(6, 2));
        // The quarter is fixed at 4 for these sheets, so within an establishment only the sheet
        // and the column tell the rows apart.
        const CondicaoCampos chave{{QStringLiteral("In_Seq_Estabelecimento"), estabelecimento},
                                   {QStringLiteral("In_Ficha"), ficha.left(2)},
                                   {QStringLiteral("In_Trimestre"), 4},
                                   {QStringLiteral("In_Coluna"), coluna}};
        auto linha = PassoLeitura(leitura, [&] { return AbreLinhaImportada(tabela, chave); });
        if (!linha)
            return;
        // Copy of the row as opened, taken before the mapping changes it: the write below needs
        // both states.
        const RegistroTabela lida = *linha;
        Importa_Registro(leitura, ficha, registro, *linha, coluna);
        // Set after the mapping, so that the row keeps the two-character sheet it was opened with.
        DefineValorColuna(*linha, QStringLiteral("In_Ficha"), ficha.left(2));
        if (!leitura.RegistroValido)
            return;
        // The cross checks can still clear RegistroValido, and then the row is not written.
        Criticas_Cruzadas(leitura, ficha, *linha, tabela);
        if (!leitura.RegistroValido)
            return;
        // Row and key share one step: if writing the row throws, the key is not stored.
        PassoLeitura(leitura, [&] {
            GravaLinhaImportada(tabela, chave, lida, *linha);
            GravaChaveTXT(leitura);
            return true;
        });
    } else if (n >= 32 && n <= 35) {
        InsereRegistroImportado(
            leitura, ficha, tabela, registro,
            [&](RegistroTabela &linha) {
                DefineValorColuna(linha, QStringLiteral("In_Seq_Estabelecimento"), estabelecimento);
                DefineValorColuna(linha, QStringLiteral("In_Ficha"), ficha.left(2));
            },
            [&](RegistroTabela &linha) {
                // A sheet not yet in the hash starts at 0, so its first row gets 1. Each sheet has
                // its own count.
                DefineValorColuna(linha, QStringLiteral("N"), ++ordens[ficha]);
            });
    }
}

} // namespace

// The month is read from the third and fourth characters: "1503" and "2006" give 3 and 6, hence
// "001111000000". A start after the end gives twelve zeros. Text without a readable month counts
// as 0, so an unreadable start opens the range at January and an unreadable end closes every
// month.
QString MesesEstabelecimentoIPI(const QString &inicio, const QString &fim) {
    const int de = inicio.mid(2, 2).toInt();
    const int ate = fim.mid(2, 2).toInt();
    QString meses;
    for (int m = 1; m <= 12; ++m)
        meses += m >= de && m <= ate ? '1' : '0';
    return meses;
}

void LerFichaIPI(LeituraEmCurso &leitura, int &idx) {
    RotinaCorrente = "(LerFichaIPI)";
    const QString registro = Obtem_Registro_TXT(leitura);
    // After a character fault there is no record to check.
    if (registro.isEmpty() || !Critica_Perfil(leitura, registro.left(4).trimmed()) ||
        FichaDaLinhaIndice(idx) != "28")
        return;
    std::optional<qint64> estabelecimento;
    // An R28 that passed the profile check but has another fault leaves estabelecimento empty, and
    // the function goes on to the skipping loop at the end.
    if (leitura.RegistroValido) {
        leitura.MarcaEstabelecimento = registro.mid(24, 6);
        const QString ficha = FichaDaLinhaIndice(idx);
        estabelecimento = InsereRegistroImportado(
            leitura, ficha, TabelaDaLinhaIndice(idx), registro,
            [&](RegistroTabela &linha) {
                DefineValorColuna(linha, QStringLiteral("In_Declaracao"),
                                  leitura.IdDeclaracaoImportada);
            },
            [](RegistroTabela &linha) {
                // Computed from the dates already in the row, so it depends on the mapping having
                // filled them.
                DefineValorColuna(
                    linha, QStringLiteral("In_Cria_IPI_Meses"),
                    MesesEstabelecimentoIPI(linha.Valor("Da_Periodo_Inicial").toString(),
                                            linha.Valor("Da_Periodo_Final").toString()));
            });
        if (estabelecimento && !PassoLeitura(leitura, [&] {
                static const QString sql = "SELECT " + ColunasEstabelecimentoCorrente() +
                                           " FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                                           "AND In_Seq_Estabelecimento = ?";
                // The key names one row at most.
                bool lida = false;
                PercorreConsulta(sql, {leitura.IdDeclaracaoImportada, *estabelecimento},
                                 [&](const LinhaConsulta &q) {
                                     CarregaEstabelecimentoCorrente(q);
                                     lida = true;
                                 });
                // Throwing inside the step makes it fail, and the function then returns without
                // looking at the children.
                if (!lida)
                    throw ErroZovi(Erro::SemRegistroCorrente, "IPI_ESTABELECIMENTOS");
                CriaCreditosDebitosIPI(qint64(*estabelecimento));
                AnotaLinhasEmBranco(TabelaCreditosDebitosIPI,
                                    QStringLiteral("In_Seq_Estabelecimento"), *estabelecimento);
                return true;
            }))
            return;
    }
    Espia(leitura, idx);
    if (estabelecimento) {
        QHash<QString, int> ordens;
        // A record whose sheet is absent does not end the run: it is read and dropped. The
        // trailer, the end position or a sheet outside 29 to 35 ends it, with idx already on that
        // next record for the caller.
        while (leitura.TipoRegistro != TipoRegistroTrailer &&
               leitura.PosicaoArquivo < PosicaoFimLeitura &&
               ((NumeroFicha(idx) >= 29 && NumeroFicha(idx) <= 35) || idx == IndiceFichaAusente)) {
            const QString filho = Obtem_Registro_TXT(leitura);
            if (!filho.isEmpty() && idx != IndiceFichaAusente)
                Critica_Perfil(leitura, filho.left(4).trimmed());
            // idx still comes from the peek made before the read, so it names the sheet of this
            // record.
            if (leitura.RegistroValido && idx != IndiceFichaAusente)
                GuardaFilho(leitura, idx, filho, *estabelecimento, ordens);
            Espia(leitura, idx);
        }
        return;
    }
    if (leitura.TipoRegistro.startsWith("R8") || leitura.TipoRegistro.startsWith("T9"))
        return;
    // The type prefixes are tested again here because each peek in the loop changes the type.
    while (leitura.PosicaoArquivo < PosicaoFimLeitura &&
           ((NumeroFicha(idx) >= 29 && NumeroFicha(idx) <= 35 &&
             !leitura.TipoRegistro.startsWith("R8") && !leitura.TipoRegistro.startsWith("T9")) ||
            (idx == IndiceFichaAusente && leitura.TipoRegistro != TipoRegistroTrailer))) {
        // The line of the record about to be skipped (LerDummy counts it).
        const QString chave =
            idx == IndiceFichaAusente ? QString("R0") : "R" + FichaDaLinhaIndice(idx).left(2);
        grava_erro(AvisoImportacao, leitura.SequenciaRegistro + 1, chave, 1, "900795");
        LerDummy(leitura, idx);
        Espia(leitura, idx);
    }
}

} // namespace zovi
