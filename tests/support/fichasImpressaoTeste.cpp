/*
 * Sets up one declaration and a recording canvas for tests that print sheets, and answers
 * questions about what was printed. SetUp stores the declaration and loads its row into the form,
 * then NovoDocumento gives the form a canvas; the printers under test draw on it, and the query
 * methods search its `impressos` in the order they were recorded. The form holds a bare pointer to
 * the canvas that the fixture owns, so the two are always replaced together.
 */
#include "support/fichasImpressaoTeste.h"

#include "printkit/paginaImpressao.h"
#include "sheets/engine/estadoFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesTeste.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QSqlField>

#include <stdexcept>

namespace zovi::teste {

// The fields come in the map's key order, not in the order the test wrote them. Each is appended
// first, with its value's type, because setValue by name needs the field to exist.
QSqlRecord Registro(const QVariantMap &valores) {
    QSqlRecord registro;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        registro.append(QSqlField(it.key(), it.value().metaType()));
        registro.setValue(it.key(), it.value());
    }
    return registro;
}

RegistrosImpressao Registros(const QList<QVariantMap> &linhas) {
    RegistrosImpressao registros;
    for (const QVariantMap &linha : linhas)
        registros.registros.append(Registro(linha));
    return registros;
}

void ImpressaoFichasTeste::SetUp() {
    TesteComBase::SetUp();
    PreparaMotorFichas();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    chave = InsereDeclaracao(0, 0, "12345678000195");
    DefineDeclaracao({{"In_Situacao_Declaracao", "0"},
                      {"Da_Periodo_Inicial", "0101"},
                      {"Da_Periodo_Final", "3112"},
                      {"In_Forma_Tributacao", "1"},
                      {"In_Forma_Apuracao", "2"},
                      {"In_Qualificacao_PJ", "1"},
                      {"In_Trimestres_Periodo", "1111"}});
    NovoDocumento();
}

// The form is emptied before the canvas it points to is freed. The current declaration and
// establishment are globals, reset so that the next test does not start with this one's.
void ImpressaoFichasTeste::TearDown() {
    form = {};
    impressora.reset();
    RegDeclaracao = {};
    RegEstabelecimento = {};
    SeqEmpresaCorrente = 0;
    TesteComBase::TearDown();
}

// A column's name cannot be a bound parameter, so it goes into the SQL through NomeColuna, with
// one UPDATE for each column. Needs `chave` already set to a stored declaration.
void ImpressaoFichasTeste::DefineDeclaracao(const QVariantMap &valores, bool tornaCorrente) {
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        ExecutaComando("UPDATE DECLARACAO SET " + NomeColuna("DECLARACAO", it.key()) +
                           " = ? WHERE In_Declaracao = ?",
                       {it.value(), chave});
    // The whole row is read back, so the record has every column and not just the ones given here.
    QSqlQuery linha = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    if (!linha.next())
        throw std::runtime_error("declaração de teste ausente");
    if (tornaCorrente)
        CarregaDeclaracaoCorrente(linha.record());
    form.RsDeclaracao = linha.record();
}

void ImpressaoFichasTeste::NovoDocumento() {
    form.impressora = nullptr;
    impressora.reset();
    // The number grows with each document, doc1.pdf and then doc2.pdf, so a test that prints twice
    // keeps both files.
    impressora =
        std::make_unique<PaginaGravada>(pastaPdf.filePath(QString("doc%1.pdf").arg(++documentos)));
    impressora->DefineFonte("Courier New", 11);
    form.impressora = impressora.get();
    form.PaginaImpressao = 0;
    form.LinhasPagina = 0;
    form.CancelaImpressao = false;
}

QStringList ImpressaoFichasTeste::Textos() const {
    return impressora->Textos();
}

QStringList ImpressaoFichasTeste::TextosDaPagina(int pagina) const {
    QStringList textos;
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (impresso.pagina == pagina && !impresso.texto.isEmpty())
            textos.append(impresso.texto);
    return textos;
}

const Impresso &ImpressaoFichasTeste::Achado(const QString &inicio) const {
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (!impresso.texto.isEmpty() && impresso.texto.startsWith(inicio))
            return impresso;
    throw std::runtime_error(("não impresso: " + inicio).toStdString());
}

bool ImpressaoFichasTeste::FoiImpresso(const QString &inicio) const {
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (!impresso.texto.isEmpty() && impresso.texto.startsWith(inicio))
            return true;
    return false;
}

// The list is filled with zeros up to the page of each match: one match on page 1 and two on page
// 3 give 1, 0, 2. Pages after the last match get no entry, and no match at all gives an empty
// list.
QList<int> ImpressaoFichasTeste::PorPagina(const QRegularExpression &padrao) const {
    QList<int> contagem;
    for (const zovi::teste::Impresso &impresso : impressora->impressos) {
        if (impresso.texto.isEmpty() || !padrao.match(impresso.texto).hasMatch())
            continue;
        while (contagem.size() < impresso.pagina)
            contagem.append(0);
        ++contagem[impresso.pagina - 1];
    }
    return contagem;
}

// The width depends on the canvas's current font, so the text's own font is set for the measure
// and the earlier one put back; otherwise a check in the middle of a document would change what is
// printed next.
double ImpressaoFichasTeste::FimDe(const zovi::teste::Impresso &impresso) const {
    const QFont anterior = impressora->Fonte();
    impressora->DefineFonte(impresso.fonte, impresso.tamanho, impresso.negrito);
    const double fim = impresso.coluna + impressora->LarguraTexto(impresso.texto);
    impressora->DefineFonte(anterior.family(), anterior.pointSizeF(), anterior.bold());
    return fim;
}

// The list is empty when pdftotext cannot start or takes more than 30 seconds. Each page ends with
// a form feed, so skipping empty parts drops the piece after the last one.
QStringList PaginasPdf(const QString &arquivo) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", arquivo, "-"});
    if (!pdftotext.waitForFinished(30000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
}

} // namespace zovi::teste
