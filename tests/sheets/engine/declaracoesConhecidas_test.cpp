#include "apoioMotor.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/consulta.h"
#include "store/moeda.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace zovi::teste {
namespace {

// A declaration known by hand: the characteristics, the typed values and the computed lines
// expected, read from its file in declaracoesConhecidas/.
struct DeclaracaoConhecida {
    struct Celula {
        QString ficha;
        int periodo = 0;
        int coluna = 1;
        QString campo; // Linha_NN, or a header field
        QString valor;
        QString conta; // the hand computation
        int linhaArquivo = 0;
    };
    QVariantMap perfil;
    QList<Celula> valores;
    QList<Celula> esperados;
};

QString PastaDeclaracoes() {
    return QDir(QString(ZOVI_SRC_DIR) + "/../tests/sheets/engine/declaracoesConhecidas")
        .absolutePath();
}

DeclaracaoConhecida LeDeclaracao(const QString &nome) {
    DeclaracaoConhecida d;
    d.perfil = PerfilDeclaracao();
    QFile arquivo(PastaDeclaracoes() + "/" + nome);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "sem o arquivo " << arquivo.fileName().toStdString();
        return d;
    }
    QTextStream entrada(&arquivo);
    int numero = 0;
    while (!entrada.atEnd()) {
        const QString linha = entrada.readLine();
        ++numero;
        const qsizetype comentario = linha.indexOf('#');
        const QString conta = comentario >= 0 ? linha.mid(comentario + 1).trimmed() : QString();
        const QStringList partes =
            linha.left(comentario).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        if (partes[0] == "perfil" && partes.size() == 3) {
            d.perfil[partes[1]] = partes[2];
            continue;
        }
        if ((partes[0] != "valor" && partes[0] != "esperado") || partes.size() != 5) {
            ADD_FAILURE() << nome.toStdString() << ":" << numero << ": linha sem sentido";
            continue;
        }
        DeclaracaoConhecida::Celula c;
        c.ficha = partes[1];
        const QStringList periodo = partes[2].split('/');
        c.periodo = periodo[0].toInt();
        c.coluna = periodo.size() > 1 ? periodo[1].toInt() : 1;
        bool item = false;
        const int n = partes[3].toInt(&item);
        c.campo = item ? QString("Linha_%1").arg(n, 2, 10, QLatin1Char('0')) : partes[3];
        c.valor = partes[4];
        c.conta = conta;
        c.linhaArquivo = numero;
        (partes[0] == "valor" ? d.valores : d.esperados).append(c);
    }
    return d;
}

// The selection of the row that holds a cell: the sheet's table by the declaration, sheet,
// month or quarter and value column that it has.
QString FiltroCelula(const DeclaracaoConhecida::Celula &c, qint64 chave, QString &tabela,
                     QVariantList &valores) {
    tabela = ConfigDaFicha(c.ficha).No_Tabela;
    const QStringList colunas = NomesColunas(tabela);
    QStringList condicoes = {"In_Declaracao = ?"};
    valores = {chave};
    const auto condicao = [&](const QString &campo, const QVariant &valor) {
        if (colunas.contains(campo)) {
            condicoes.append(campo + " = ?");
            valores.append(valor);
        }
    };
    condicao("In_Ficha", c.ficha);
    condicao("In_Mes", c.periodo);
    condicao("In_Trimestre", c.periodo);
    condicao("In_Coluna", c.coluna);
    return " WHERE " + condicoes.join(" AND ");
}

QVariant ValorDoTexto(const QString &campo, const QString &texto) {
    if (!campo.startsWith("Linha_"))
        return texto;
    return Moeda::DeTexto(texto).value_or(Moeda()).ParaVariant();
}

// The grid column of the sheet built last that shows the cell's period and value column; 0
// when none.
int ColunaGradeDaCelula(const DeclaracaoConhecida::Celula &c) {
    const bool mensal = TipoPeriodo == u"M";
    for (int g = 2; g <= RegConfigFicha.Nu_Max_Colunas; ++g) {
        const int periodo = mensal ? Mes_Da_Coluna(g, c.ficha) : Trimestre_Da_Coluna(g);
        if (periodo == c.periodo && Coluna_Valor_Da_Coluna(g, TipoPeriodo) == c.coluna)
            return g;
    }
    return 0;
}

class DeclaracoesConhecidas : public TesteMotor,
                              public ::testing::WithParamInterface<const char *> {
protected:
    // The values typed as a user types them: each sheet built, its cells typed in the grid on
    // lines that take input in that period, and saved by the sheet itself.
    void DigitaNasFichas(const DeclaracaoConhecida &d) {
        QString ficha;
        for (const auto &c : d.valores) {
            if (c.ficha != ficha) {
                if (!ficha.isEmpty())
                    ASSERT_TRUE(Grava_Ficha(ficha)) << ficha.toStdString();
                ficha = c.ficha;
                Monta_Ficha_Oculta(ficha, ApresentacaoTela);
                ASSERT_EQ(FichaCarregada, ficha);
            }
            const int g = ColunaGradeDaCelula(c);
            ASSERT_GT(g, 0) << c.linhaArquivo << ": período sem coluna";
            UltimaColunaRegras = RegrasPendentes;
            ExecutaRegrasLinhas(ficha, PeriodoRegrasDaColuna(ficha, g), g, true);
            const int linha = LinhaDoItem(c.campo.mid(6).toInt());
            ASSERT_EQ(Tipo_Captacao_Linha(linha, g), CaptacaoDigitavel)
                << c.linhaArquivo << ": a linha não é digitável";
            ArrayGrid(linha, g) = Moeda::DeTexto(c.valor).value_or(Moeda()).TextoRegional();
        }
        if (!ficha.isEmpty())
            ASSERT_TRUE(Grava_Ficha(ficha)) << ficha.toStdString();
    }

    // Every expected line as stored, with what differs.
    QStringList Confere(const DeclaracaoConhecida &d, qint64 chave) {
        QStringList diferencas;
        for (const auto &c : d.esperados) {
            QString tabela;
            QVariantList valores;
            const QString filtro = FiltroCelula(c, chave, tabela, valores);
            const QVariant lido = ValorUnico(
                "SELECT " + NomeColuna(tabela, c.campo) + " FROM " + tabela + filtro, valores);
            const Moeda esperado = Moeda::DeTexto(c.valor).value_or(Moeda());
            const Moeda obtido = Moeda::DeVariant(lido);
            if (!lido.isValid() || obtido != esperado)
                diferencas.append(QString("linha %1: %2 período %3 %4: esperado %5 (%6), obtido %7")
                                      .arg(c.linhaArquivo)
                                      .arg(c.ficha)
                                      .arg(c.periodo)
                                      .arg(c.campo, c.valor, c.conta,
                                           lido.isValid() ? obtido.TextoRegional() : "nada"));
        }
        return diferencas;
    }
};

TEST_P(DeclaracoesConhecidas, RecalculoDaOsValoresCalculadosAMao) {
    const DeclaracaoConhecida d = LeDeclaracao(GetParam());
    ASSERT_FALSE(d.esperados.isEmpty());
    const qint64 chave = Declaracao(d.perfil);
    for (const auto &c : d.valores) {
        QString tabela;
        QVariantList valores;
        const QString filtro = FiltroCelula(c, chave, tabela, valores);
        valores.prepend(ValorDoTexto(c.campo, c.valor));
        ASSERT_EQ(ExecutaComando("UPDATE " + tabela + " SET " + NomeColuna(tabela, c.campo) +
                                     " = ?" + filtro,
                                 valores),
                  1)
            << GetParam() << ":" << c.linhaArquivo << ": " << c.ficha.toStdString()
            << " sem a linha do período";
    }

    int gravar = -1;
    Recalcula_Declaracao(gravar);
    for (const QString &diferenca : Confere(d, chave))
        ADD_FAILURE() << GetParam() << " " << diferenca.toStdString();

    // A second recalculation finds everything in place.
    const QStringList antes = DespejaDeclaracao(chave);
    Recalcula_Declaracao(gravar);
    const QStringList depois = DespejaDeclaracao(chave);
    for (const QString &linha : antes)
        if (!depois.contains(linha))
            ADD_FAILURE() << "antes: " << linha.toStdString();
    for (const QString &linha : depois)
        if (!antes.contains(linha))
            ADD_FAILURE() << "depois: " << linha.toStdString();
}

// Known declarations whose values are typed through the sheets rather than stored directly.
class DeclaracoesDigitadas : public DeclaracoesConhecidas {};

TEST_P(DeclaracoesDigitadas, RecalculoDaOsValoresCalculadosAMao) {
    const DeclaracaoConhecida d = LeDeclaracao(GetParam());
    ASSERT_FALSE(d.esperados.isEmpty());
    const qint64 chave = Declaracao(d.perfil);
    DigitaNasFichas(d);
    int gravar = -1;
    Recalcula_Declaracao(gravar);
    for (const QString &diferenca : Confere(d, chave))
        ADD_FAILURE() << GetParam() << " " << diferenca.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DeclaracoesDigitadas,
                         ::testing::Values("lucroPresumidoIncentivado.txt",
                                           "creditosExportacao.txt"));

INSTANTIATE_TEST_SUITE_P(Fixtures, DeclaracoesConhecidas,
                         ::testing::Values("lucroRealTrimestral.txt",
                                           "lucroRealAnualEstimativa.txt", "lucroPresumido.txt",
                                           "pisCofinsNaoCumulativo.txt", "entidadeImune.txt"));

} // namespace
} // namespace zovi::teste
