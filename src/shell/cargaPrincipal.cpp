#include "shell/cargaPrincipal.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "shell/versaoPrograma.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "store/marcadores.h"

#include <QDir>

namespace zovi {

namespace {
const QString PastaDeclaracoesGravadas = "Declaracoes Gravadas";
constexpr int TamanhoAno = 4;

// A year column read into its four-character field; a missing value leaves the field alone.
void LeAno(const QVariant &valor, QString &ano) {
    if (!valor.isNull())
        ano = valor.toString().leftJustified(TamanhoAno, ' ', true);
}
} // namespace

QString VersaoBaseDoPrograma() {
    return QString("ZOVI2005") + "100";
}

void DefineVersaoPrograma() {
    VersaoPrograma = (QString::number(VersaoMaior) + QString::number(VersaoMenor) +
                      QString::number(VersaoRevisao))
                         .right(3);
    ReservaHeader = "   ";
    DataVersaoPrograma = DataDestaVersao;
    VersaoBase = VersaoBaseDoPrograma();
}

void VerificaVersaoBanco() {
    QVariant versao, calendario, exercicio;
    try {
        QSqlQuery q = Executa("SELECT Versao, AnoCalendario, AnoExercicio FROM HEADER");
        if (q.next()) {
            versao = q.value(0);
            calendario = q.value(1);
            exercicio = q.value(2);
        }
    } catch (const ErroZovi &) {
        versao = QVariant();
    }
    if (versao.isNull() || versao.toString() != VersaoBase) {
        MostraCaixa("Versão do banco de dados incorreta. Reinstale o aplicativo.", Caixa::Critico,
                    TituloAplicacao);
        PonteiroPadrao();
        throw FimDoPrograma();
    }
    LeAno(calendario, AnoCalendario);
    LeAno(exercicio, AnoExercicio);
    // Once the indexes are there nothing is written; where one cannot be made (a full disk) the
    // queries read the rows, as they did before it.
    for (const QString &indice : IndicesDeclaracao)
        TentaComando(indice);
}

void PreencheMeses() {
    aMeses = {" Dezembro", "  Janeiro", "Fevereiro", "    Março", "    Abril",
              "     Maio", "    Junho", "    Julho", "   Agosto", " Setembro",
              "  Outubro", " Novembro", " Dezembro", "  Janeiro"};
}

void CriaPastaDeclaracoesGravadas() {
    const QDir pasta(DiretorioPrograma);
    if (!pasta.exists(PastaDeclaracoesGravadas))
        pasta.mkdir(PastaDeclaracoesGravadas);
}

} // namespace zovi
