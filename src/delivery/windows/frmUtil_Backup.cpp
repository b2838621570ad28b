#include "delivery/windows/frmUtil_Backup.h"

#include "delivery/copiaSeguranca.h"
#include "delivery/pastasUsadas.h"
#include "delivery/windows/frmUtil_Conf_Backup_Restaura.h"
#include "platform/caixaMensagem.h"
#include "store/controleDados.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/listaDeclaracoes.h"
#include "store/textoErro.h"
#include "store/vinculosDados.h"
#include "widgets/qtListaDeclaracoes.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

namespace zovi {

frmUtil_Backup::frmUtil_Backup(QWidget *parent)
    : DialogoSeguranca(parent, "frmUtil_Backup", TituloGravacaoCopia,
                       "   Indicar a unidade e a pasta de destino      e  selecionar as "
                       "declarações  a  serem      copiadas:",
                       "&Pasta Destino:", AjudaCopiaSeguranca) {
    DatCGC = new ControleDados(this);
    DatCGC->setObjectName("DatCGC");
    modelo = new ModeloListaDeclaracoes(DatCGC, this);
    DefineModelo(modelo);
    VinculaDataDeclaracoesListadas(*DatCGC);
    LarguraColunasListaDeclaracoes(grade);
    pasta = destino.Pasta();
    MudaPasta(pasta);
    MostraEspaco();
    AtualizaBotoes();
}

void frmUtil_Backup::MostraEspaco() {
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    lblEspaco->setText("Espaço livre: " + local.formattedDataSize(qint64(EspacoLivreDestino)) +
                       " de " + local.formattedDataSize(qint64(EspacoTotalDestino)));
}

void frmUtil_Backup::PastaMudou(const QString &nova) {
    // A refused folder sends the chooser back to the destination's, without choosing it again.
    const bool aceita = destino.MudaUnidadeCopia(nova);
    pasta = destino.Pasta();
    if (!aceita)
        MudaPasta(pasta);
    MostraEspaco();
}

void frmUtil_Backup::cmdOk_Click() {
    try {
        QList<QSqlRecord> escolhidas;
        for (int linha : LinhasEscolhidas())
            escolhidas.append(modelo->Registro(linha));
        if (escolhidas.isEmpty())
            return;
        GuardaUltimaPasta(UsoPasta::CopiaSeguranca, pasta);
        OperacaoSeguranca = OperacaoGravacao;
        SegurancaInterrompida = false;
        const QString destinoRun = pasta;
        frmUtil_Conf_Backup_Restaura progresso(
            this, OperacaoGravacao, [destinoRun, escolhidas](JanelaSeguranca &janela) {
                ExecutaGravacaoCopias(destinoRun, escolhidas, janela);
            });
        progresso.exec();
        progresso.LancaErroDaCorrida();
        VinculaDataDeclaracoesListadas(*DatCGC);
        destino.MudaUnidadeCopia(pasta);
        MostraEspaco();
        if (SegurancaInterrompida)
            accept();
    } catch (const ErroZovi &erro) {
        MostraCaixa(TextoDoErroEm("frmUtil_Backup", erro.Numero, erro.Descricao), Caixa::Critico,
                    TituloAplicacao);
    }
}

} // namespace zovi
