<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>PlannerChart</name>
    <message>
        <source>座席数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>话务量 (Erl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务水平</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼叫阻塞率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均应答时间 (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均应答时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 条信道</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>爱尔兰表规划</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlannerMessages</name>
    <message>
        <source>话务量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重试率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>座席数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均处理时长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均时长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答时限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务水平目标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均应答时间目标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大占用率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩减率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼叫数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>统计时段</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>百秒呼</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日通话分钟数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>忙时比例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>含重试的总话务量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每用户话务量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应为有限的数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应 &gt; 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应 &gt;= 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应 &lt;= %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应为整数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应在 0 和 1 之间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应 &lt; 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应 &gt; 0 且 &lt;= 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应在 0 和 %2 之间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数应 &gt; 0：没有信道时每次呼叫都被阻塞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>话务量应小于源数 %1：每个源提供的话务量不足 1 爱尔兰</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数不能多于源数 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>座席数应多于话务量：%1 Erl 由 %2 名座席处理时队列会无限增长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1超出范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所需信道数超过 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所需座席数超过 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1在 %2 名座席以内无法达到</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>满足目标的话务量低于 %1 Erl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>满足目标的话务量超过 %1 Erl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数等于源数时呼损率仍高于目标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数等于源数时没有呼叫被阻塞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>排班人数超过 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法达到目标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算未能完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1不是数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请填写%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlannerTableModel</name>
    <message>
        <source>座席数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待概率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼叫阻塞率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间阻塞率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>总话务量 (Erl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>损失话务量 (Erl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务水平</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均应答时间 (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>占用率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>排班人数</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmPlanner</name>
    <message>
        <source>爱尔兰表 — 规划</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>灵敏度表(&amp;B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制(&amp;Y)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存 CSV(&amp;E)…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存图像(&amp;J)…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存 CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存图像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 图像 (*.png);;SVG 图像 (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erlang B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扩展 Erlang B（重试）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erlang C（排队）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Engset（有限源）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>爱尔兰</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼叫数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CCS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算所用的话务模型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>求解(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>要求出的量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>话务单位(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>话务量以爱尔兰、呼叫数与占用时长、或百秒呼 (CCS) 给出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>话务量(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提供的话务量：爱尔兰数，或单位为 CCS 时的百秒呼</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼叫数(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>统计时段内到达的呼叫次数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均时长(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每次呼叫的平均占用或处理时长（秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>统计时段(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼叫数所属的时段长度（秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道（或座席）数，可为小数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼损率(&amp;G)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许的呼损率（服务等级），0 到 1 之间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重试率(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>被阻塞的呼叫再次尝试的比例，0 到 1 之间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源数(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有限的话务源（用户）数，Engset 模型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答时限(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务水平所指的应答时间（秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务水平目标(&amp;V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在应答时限内接通的呼叫比例目标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均应答时间目标(&amp;Q)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均应答时间的上限（秒），可不填</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大占用率(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>座席占用率的上限，可不填</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩减率(&amp;K)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>排班时扣除的比例（休息、培训、缺勤）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表格范围(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>±</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>灵敏度表中答案两侧的数目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>座席数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务指标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信道数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>话务量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>座席数(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均处理时长(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 名座席</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务水平 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待概率 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均应答时间 %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>占用率 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>排班 %1 人</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>呼叫阻塞率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 条信道</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>精确解 %1 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Erl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>含重试的总话务量 %1 Erl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>损失话务量 %1 Erl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间阻塞率 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>话务量 %1 Erl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
