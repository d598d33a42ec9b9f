<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AnswerPane</name>
    <message>
        <source>灵敏度表(&amp;B)</source>
        <translation>Sensitivity tab&amp;le</translation>
    </message>
    <message>
        <source>区间表(&amp;B)</source>
        <translation>Interval tab&amp;le</translation>
    </message>
</context>
<context>
    <name>DayTableModel</name>
    <message>
        <source>区间</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>队列</source>
        <translation>Queue</translation>
    </message>
    <message>
        <source>呼叫数</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>平均处理时长 (s)</source>
        <translation>AHT (s)</translation>
    </message>
    <message>
        <source>话务量 (Erl)</source>
        <translation>Traffic (Erl)</translation>
    </message>
    <message>
        <source>精确座席数</source>
        <translation>Fractional agents</translation>
    </message>
    <message>
        <source>座席数</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>排班人数</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>FTE 工时</source>
        <translation>FTE hours</translation>
    </message>
    <message>
        <source>服务水平</source>
        <translation>Service level</translation>
    </message>
    <message>
        <source>平均应答时间 (s)</source>
        <translation>ASA (s)</translation>
    </message>
    <message>
        <source>占用率</source>
        <translation>Occupancy</translation>
    </message>
    <message>
        <source>放弃率</source>
        <translation>P(abandon)</translation>
    </message>
    <message>
        <source>并发系数</source>
        <translation>Concurrency factor</translation>
    </message>
    <message>
        <source>实际服务水平</source>
        <translation>True service level</translation>
    </message>
    <message>
        <source>实际等待概率</source>
        <translation>True P(wait)</translation>
    </message>
    <message>
        <source>实际平均应答时间 (s)</source>
        <translation>True ASA (s)</translation>
    </message>
    <message>
        <source>实际放弃率</source>
        <translation>True P(abandon)</translation>
    </message>
    <message>
        <source>实际占用率</source>
        <translation>True occupancy</translation>
    </message>
    <message>
        <source>区间末排队数</source>
        <translation>Queue at end</translation>
    </message>
</context>
<context>
    <name>DayTotalsModel</name>
    <message>
        <source>合计</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>呼叫数</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>FTE 工时</source>
        <translation>FTE hours</translation>
    </message>
    <message>
        <source>峰值座席数</source>
        <translation>Peak agents</translation>
    </message>
    <message>
        <source>峰值区间</source>
        <translation>Peak interval</translation>
    </message>
    <message>
        <source>服务水平</source>
        <translation>Service level</translation>
    </message>
    <message>
        <source>平均应答时间 (s)</source>
        <translation>ASA (s)</translation>
    </message>
    <message>
        <source>全部队列</source>
        <translation>All queues</translation>
    </message>
    <message>
        <source>全天</source>
        <translation>Whole day</translation>
    </message>
    <message>
        <source>实际服务水平</source>
        <translation>True service level</translation>
    </message>
    <message>
        <source>实际平均应答时间 (s)</source>
        <translation>True ASA (s)</translation>
    </message>
    <message>
        <source>低于目标的区间数</source>
        <translation>Intervals below target</translation>
    </message>
</context>
<context>
    <name>DayView</name>
    <message>
        <source>区间长度(&amp;P)</source>
        <translation>&amp;Period</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>没有 interval_minutes 列的行所用的区间长度（秒）</source>
        <translation>The length in seconds of the intervals of rows without an interval_minutes cell</translation>
    </message>
    <message>
        <source>打开(&amp;O)…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>未打开文件</source>
        <translation>No file open</translation>
    </message>
    <message>
        <source>区间文件(&amp;L)</source>
        <translation>Interval &amp;file</translation>
    </message>
    <message>
        <source>CSV 区间文件：每行一个区间的呼叫数与平均处理时长，可分队列</source>
        <translation>A CSV interval file: the calls and average handling time of one interval a row, by queue if it has them</translation>
    </message>
    <message>
        <source>请打开区间文件</source>
        <translation>Open an interval file</translation>
    </message>
    <message>
        <source>文件中没有区间</source>
        <translation>No intervals in the file</translation>
    </message>
    <message>
        <source>峰值 %1 名座席（%2）</source>
        <translation>Peak %1 agents (%2)</translation>
    </message>
    <message>
        <source>%1 个区间；呼叫 %2 次；FTE 工时 %3；服务水平 %4；平均应答时间 %5</source>
        <translation>%1 intervals; %2 calls; %3 FTE hours; service level %4; ASA %5</translation>
    </message>
</context>
<context>
    <name>OverflowInputs</name>
    <message>
        <source>信道数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>话务量 (Erl)</source>
        <translation>Traffic (Erl)</translation>
    </message>
    <message>
        <source>添加分组(&amp;A)</source>
        <translation>&amp;Add parcel</translation>
    </message>
    <message>
        <source>删除分组(&amp;D)</source>
        <translation>&amp;Remove parcel</translation>
    </message>
    <message>
        <source>溢出群的呼损率</source>
        <translation>Loss of the overflow group</translation>
    </message>
    <message>
        <source>满足目标的溢出信道数</source>
        <translation>Overflow channels for a target loss</translation>
    </message>
</context>
<context>
    <name>OverflowView</name>
    <message>
        <source>话务分组(&amp;P)</source>
        <translation>&amp;Parcels</translation>
    </message>
    <message>
        <source>各主群的信道数与提供给它的话务量（爱尔兰），其溢出话务一同送往溢出群；精确法至多三个分组</source>
        <translation>Each primary group’s channels and the traffic offered to it (erlangs); their overflows go to one overflow group. The exact method takes up to three parcels</translation>
    </message>
    <message>
        <source>求解(&amp;S)</source>
        <translation>&amp;Solve for</translation>
    </message>
    <message>
        <source>要求出的量</source>
        <translation>The quantity to find</translation>
    </message>
    <message>
        <source>溢出信道数(&amp;N)</source>
        <translation>Overflow cha&amp;nnels</translation>
    </message>
    <message>
        <source>条</source>
        <translation>channels</translation>
    </message>
    <message>
        <source>溢出群的信道数（精确法须为整数）</source>
        <translation>Channels of the overflow group (whole for the exact method)</translation>
    </message>
    <message>
        <source>目标呼损率(&amp;G)</source>
        <translation>&amp;Target loss</translation>
    </message>
    <message>
        <source>溢出群允许的呼损率，0 到 1 之间</source>
        <translation>The loss allowed on the overflow group, between 0 and 1</translation>
    </message>
    <message>
        <source>计算方法(&amp;T)</source>
        <translation>Met&amp;hod</translation>
    </message>
    <message>
        <source>以大字显示其答案的方法</source>
        <translation>The method whose answer is shown in large type</translation>
    </message>
    <message>
        <source>%1 计算中…</source>
        <translation>%1 computing…</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 条</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>计算中…</source>
        <translation>Computing…</translation>
    </message>
    <message>
        <source>%1 条信道</source>
        <translation>%1 channels</translation>
    </message>
    <message>
        <source>呼损率 %1</source>
        <translation>Loss %1</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>溢出话务均值 %1 Erl；方差 %2；峰值因子 %3</source>
        <translation>Overflow mean %1 Erl; variance %2; peakedness %3</translation>
    </message>
</context>
<context>
    <name>PlannerChart</name>
    <message>
        <source>平均应答时间</source>
        <translation>ASA</translation>
    </message>
    <message>
        <source>放弃率</source>
        <translation>P(abandon)</translation>
    </message>
    <message>
        <source>服务水平</source>
        <translation>Service level</translation>
    </message>
    <message>
        <source>座席数</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>话务量 (Erl)</source>
        <translation>Traffic (Erl)</translation>
    </message>
    <message>
        <source>服务水平与放弃率</source>
        <translation>Service level and P(abandon)</translation>
    </message>
    <message>
        <source>呼叫阻塞率</source>
        <translation>Call congestion</translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation>Blocking</translation>
    </message>
    <message>
        <source>平均应答时间 (s)</source>
        <translation>ASA (s)</translation>
    </message>
    <message>
        <source>%1 条信道</source>
        <translation>%1 channels</translation>
    </message>
    <message>
        <source>%1目标</source>
        <translation>%1 target</translation>
    </message>
    <message>
        <source>目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>答案</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>爱尔兰表规划</source>
        <translation>Tavik planner</translation>
    </message>
    <message>
        <source>%1 呼叫数</source>
        <translation>%1 calls</translation>
    </message>
    <message>
        <source>呼叫数</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>%1 排班座席</source>
        <translation>%1 agents scheduled</translation>
    </message>
    <message>
        <source>排班座席</source>
        <translation>Agents scheduled</translation>
    </message>
    <message>
        <source>区间</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>排班座席数</source>
        <translation>Agents scheduled</translation>
    </message>
    <message>
        <source>溢出信道数</source>
        <translation>Overflow channels</translation>
    </message>
    <message>
        <source>溢出群的呼损率</source>
        <translation>Loss of the overflow group</translation>
    </message>
    <message>
        <source>目标呼损率</source>
        <translation>Target loss</translation>
    </message>
    <message>
        <source>所选方法的呼损率</source>
        <translation>Loss by the chosen method</translation>
    </message>
</context>
<context>
    <name>PlannerMessages</name>
    <message>
        <source>%1 不是 15、30 或 60 分钟</source>
        <translation>%1 is not 15, 30 or 60 minutes</translation>
    </message>
    <message>
        <source>%1 不是 0（关闭）或 1（开放）</source>
        <translation>%1 is not 0 (closed) or 1 (open)</translation>
    </message>
    <message>
        <source>%1 不是 0 与 1 之间的比例</source>
        <translation>%1 is not a share between 0 and 1</translation>
    </message>
    <message>
        <source>没有表头行</source>
        <translation>no header row</translation>
    </message>
    <message>
        <source>%1 再次命名了这一列</source>
        <translation>%1 names the column a second time</translation>
    </message>
    <message>
        <source>表头中没有这一列（可写作 %1、%2 或 %3）</source>
        <translation>not in the header (read as %1, %2 or %3)</translation>
    </message>
    <message>
        <source>引号直到文件末尾都没有闭合</source>
        <translation>a quote is not closed by the end of the file</translation>
    </message>
    <message>
        <source>有 %1 个单元格，表头只有 %2 个（小数逗号要求单元格之间用“;”分隔）</source>
        <translation>%1 cells for a header of %2 (a decimal comma needs &apos;;&apos; between cells)</translation>
    </message>
    <message>
        <source>有 %1 个单元格，表头只有 %2 个</source>
        <translation>%1 cells for a header of %2</translation>
    </message>
    <message>
        <source>缺少数值</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>%1 不是有效的数字</source>
        <translation>%1 is not a valid floating point value</translation>
    </message>
    <message>
        <source>同时接待数应为 1 到 %1 之间的整数</source>
        <translation>the contacts at once must be a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>同时接待数超过 %1 时没有通常的系数：请给出自己的系数</source>
        <translation>no usual factor for more than %1 contacts at once: give a factor of your own</translation>
    </message>
    <message>
        <source>系数应在 1 到 %1 之间</source>
        <translation>the factor must be from 1 to %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>这一行没有目标：请在 service_level 或 asa 单元格中填写，或在窗口中给出目标</source>
        <translation>no target for the row: a cell service_level or asa, or a target in the window</translation>
    </message>
    <message>
        <source>服务水平目标需要应答时限：请在单元格中填写，或在窗口中给出</source>
        <translation>a service-level target needs an answer time: a cell, or one in the window</translation>
    </message>
    <message>
        <source>%1:%2: 列 %3：%4</source>
        <translation>%1:%2: column %3: %4</translation>
    </message>
    <message>
        <source>文件超过 %1 字节的上限</source>
        <translation>the file is larger than the limit of %1 bytes</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>… 另有 %1 行有误</source>
        <translation>… and %1 more rows</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>话务量</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>信道数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation>Blocking</translation>
    </message>
    <message>
        <source>重试率</source>
        <translation>Retry rate</translation>
    </message>
    <message>
        <source>源数</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>座席数</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>平均处理时长</source>
        <translation>Average handling time</translation>
    </message>
    <message>
        <source>平均时长</source>
        <translation>Average holding time</translation>
    </message>
    <message>
        <source>应答时限</source>
        <translation>Answer time</translation>
    </message>
    <message>
        <source>服务水平目标</source>
        <translation>Service level target</translation>
    </message>
    <message>
        <source>平均应答时间目标</source>
        <translation>ASA target</translation>
    </message>
    <message>
        <source>最大占用率</source>
        <translation>Maximum occupancy</translation>
    </message>
    <message>
        <source>缩减率</source>
        <translation>Shrinkage</translation>
    </message>
    <message>
        <source>呼叫数</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>统计时段</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>百秒呼</source>
        <translation>Traffic in CCS</translation>
    </message>
    <message>
        <source>含重试的总话务量</source>
        <translation>Traffic with retries</translation>
    </message>
    <message>
        <source>用户数</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>每用户话务量</source>
        <translation>Traffic per user</translation>
    </message>
    <message>
        <source>平均耐心时间</source>
        <translation>Caller patience</translation>
    </message>
    <message>
        <source>最大放弃率</source>
        <translation>Maximum abandonment</translation>
    </message>
    <message>
        <source>放弃呼叫比例</source>
        <translation>Abandoned share</translation>
    </message>
    <message>
        <source>平均等待时间</source>
        <translation>Mean wait</translation>
    </message>
    <message>
        <source>溢出话务均值</source>
        <translation>Overflow mean</translation>
    </message>
    <message>
        <source>溢出话务方差</source>
        <translation>Overflow variance</translation>
    </message>
    <message>
        <source>溢出计算方法</source>
        <translation>Overflow method</translation>
    </message>
    <message>
        <source>承载话务量</source>
        <translation>Carried traffic</translation>
    </message>
    <message>
        <source>承载信道数</source>
        <translation>Channels carrying it</translation>
    </message>
    <message>
        <source>%1应为有限的数</source>
        <translation>%1 must be a finite number</translation>
    </message>
    <message>
        <source>%1应 &gt; 0</source>
        <translation>%1 must be above 0</translation>
    </message>
    <message>
        <source>%1应 &gt;= 0</source>
        <translation>%1 must be 0 or more</translation>
    </message>
    <message>
        <source>%1应 &lt;= %2</source>
        <translation>%1 must be at most %2</translation>
    </message>
    <message>
        <source>%1应为整数</source>
        <translation>%1 must be a whole number</translation>
    </message>
    <message>
        <source>%1应在 0 和 1 之间</source>
        <translation>%1 must be between 0 and 1</translation>
    </message>
    <message>
        <source>%1应 &lt; 1</source>
        <translation>%1 must be below 1</translation>
    </message>
    <message>
        <source>%1应 &gt; 0 且 &lt;= 1</source>
        <translation>%1 must be above 0 and at most 1</translation>
    </message>
    <message>
        <source>%1应在 0 和 %2 之间</source>
        <translation>%1 must be between 0 and %2</translation>
    </message>
    <message>
        <source>信道数应 &gt; 0：没有信道时每次呼叫都被阻塞</source>
        <translation>Channels must be above 0: with no channels every call is blocked</translation>
    </message>
    <message>
        <source>话务量应小于源数 %1：每个源提供的话务量不足 1 爱尔兰</source>
        <translation>Traffic must be below the number of sources, %1: no source offers a full erlang</translation>
    </message>
    <message>
        <source>信道数不能多于源数 %1</source>
        <translation>Channels cannot exceed the number of sources, %1</translation>
    </message>
    <message>
        <source>座席数应多于话务量：%1 Erl 由 %2 名座席处理时队列会无限增长</source>
        <translation>Agents must exceed the traffic: with %1 Erl on %2 agents the queue grows without limit</translation>
    </message>
    <message>
        <source>配置座席至少需要一个目标</source>
        <translation>Staffing needs at least one target</translation>
    </message>
    <message>
        <source>%1应为处理时长的 %2 至 %3 倍</source>
        <translation>%1 must be from %2 to %3 handling times</translation>
    </message>
    <message>
        <source>%1应不小于均值 %2：平滑话务没有等效随机群</source>
        <translation>%1 must be at least the mean, %2: smooth traffic has no equivalent random group</translation>
    </message>
    <message>
        <source>等效随机群将超过 %1 爱尔兰或信道</source>
        <translation>The equivalent random group would exceed %1 erlangs or channels</translation>
    </message>
    <message>
        <source>%1应小于信道数 %2</source>
        <translation>%1 must be below the channel count, %2</translation>
    </message>
    <message>
        <source>%1应在 0 到 1 之间</source>
        <translation>%1 must be from 0 to 1</translation>
    </message>
    <message>
        <source>%1应 &gt;= %2</source>
        <translation>%1 must be at least %2</translation>
    </message>
    <message>
        <source>精确法需要各话务分组，而不只是溢出话务的均值与方差</source>
        <translation>The exact method needs the parcels, not only the mean and variance of their overflow</translation>
    </message>
    <message>
        <source>%1超出范围</source>
        <translation>%1 is out of range</translation>
    </message>
    <message>
        <source>所需信道数超过 %1</source>
        <translation>More than %1 channels are needed</translation>
    </message>
    <message>
        <source>所需座席数超过 %1</source>
        <translation>More than %1 agents are needed</translation>
    </message>
    <message>
        <source>%1在 %2 名座席以内无法达到</source>
        <translation>%1 cannot be met with %2 agents or fewer</translation>
    </message>
    <message>
        <source>满足目标的话务量低于 %1 Erl</source>
        <translation>The traffic that meets the target is below %1 Erl</translation>
    </message>
    <message>
        <source>满足目标的话务量超过 %1 Erl</source>
        <translation>The traffic that meets the target is above %1 Erl</translation>
    </message>
    <message>
        <source>信道数等于源数时呼损率仍高于目标</source>
        <translation>Blocking is above the target even with as many channels as sources</translation>
    </message>
    <message>
        <source>信道数等于源数时没有呼叫被阻塞</source>
        <translation>With as many channels as sources no call is blocked</translation>
    </message>
    <message>
        <source>排班人数超过 %1</source>
        <translation>More than %1 agents would have to be scheduled</translation>
    </message>
    <message>
        <source>无法达到目标</source>
        <translation>The target cannot be met</translation>
    </message>
    <message>
        <source>计算未能完成</source>
        <translation>The calculation could not be completed</translation>
    </message>
    <message>
        <source>%1不是数字</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>%1太大</source>
        <translation>%1 is too large</translation>
    </message>
    <message>
        <source>请填写%1</source>
        <translation>%1 is required</translation>
    </message>
    <message>
        <source>等效随机法 (ERT)</source>
        <translation>Equivalent random (ERT)</translation>
    </message>
    <message>
        <source>Rapp 近似</source>
        <translation>Rapp approximation</translation>
    </message>
    <message>
        <source>Hayward 近似</source>
        <translation>Hayward approximation</translation>
    </message>
    <message>
        <source>精确法（马尔可夫链）</source>
        <translation>Exact (Markov chain)</translation>
    </message>
    <message>
        <source>等效随机法</source>
        <translation>ERT</translation>
    </message>
    <message>
        <source>Rapp</source>
        <translation>Rapp</translation>
    </message>
    <message>
        <source>Hayward</source>
        <translation>Hayward</translation>
    </message>
    <message>
        <source>精确法</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>第 %1 个分组：%2</source>
        <translation>Parcel %1: %2</translation>
    </message>
    <message>
        <source>溢出信道数</source>
        <translation>Overflow channels</translation>
    </message>
    <message>
        <source>状态过多（%1 个，上限 %2）</source>
        <translation>too many states (%1, at most %2)</translation>
    </message>
    <message>
        <source>至多 %1 个分组</source>
        <translation>at most %1 parcels</translation>
    </message>
    <message>
        <source>平滑话务</source>
        <translation>smooth traffic</translation>
    </message>
    <message>
        <source>分组信道数须为整数</source>
        <translation>needs whole channel counts</translation>
    </message>
    <message>
        <source>%1 不是 0 到 %2 之间的数量</source>
        <translation>%1 is not a count from 0 to %2</translation>
    </message>
    <message>
        <source>%1 不是大于 0 且至多 %2 秒的时间</source>
        <translation>%1 is not a time above 0 and up to %2 seconds</translation>
    </message>
    <message>
        <source>%1 不是 0 到 %2 秒之间的时间</source>
        <translation>%1 is not a time from 0 to %2 seconds</translation>
    </message>
    <message>
        <source>%1 次呼叫、每次 %2 s、在 %3 s 内的话务量为 %4 Erl，超过一个队列所能承受的 %5 Erl</source>
        <translation>%1 calls of %2 s in %3 s are %4 erlangs, more than the %5 a queue takes</translation>
    </message>
    <message>
        <source>耐心时间应为处理时长的 %1 至 %2 倍</source>
        <translation>the patience must be from %1 to %2 handling times</translation>
    </message>
    <message>
        <source>%1 不是 1 到 %2 之间的整数同时接待数</source>
        <translation>%1 is not a whole count of contacts at once from 1 to %2</translation>
    </message>
    <message>
        <source>%1 不是 1 到 %2 之间的系数</source>
        <translation>%1 is not a factor from 1 to %2</translation>
    </message>
    <message>
        <source>%1需要应答时限</source>
        <translation>%1 needs an answer time</translation>
    </message>
</context>
<context>
    <name>PlannerTableModel</name>
    <message>
        <source>答案</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>座席数</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>信道数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>等待概率</source>
        <translation>P(wait)</translation>
    </message>
    <message>
        <source>呼叫阻塞率</source>
        <translation>Call congestion</translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation>Blocking</translation>
    </message>
    <message>
        <source>时间阻塞率</source>
        <translation>Time congestion</translation>
    </message>
    <message>
        <source>总话务量 (Erl)</source>
        <translation>Total offered (Erl)</translation>
    </message>
    <message>
        <source>损失话务量 (Erl)</source>
        <translation>Lost (Erl)</translation>
    </message>
    <message>
        <source>放弃率</source>
        <translation>P(abandon)</translation>
    </message>
    <message>
        <source>服务水平</source>
        <translation>Service level</translation>
    </message>
    <message>
        <source>接通呼叫的服务水平</source>
        <translation>Service level (answered)</translation>
    </message>
    <message>
        <source>平均应答时间 (s)</source>
        <translation>ASA (s)</translation>
    </message>
    <message>
        <source>全部呼叫的平均等待 (s)</source>
        <translation>Mean wait, all callers (s)</translation>
    </message>
    <message>
        <source>平均队长</source>
        <translation>Mean queue length</translation>
    </message>
    <message>
        <source>占用率</source>
        <translation>Occupancy</translation>
    </message>
    <message>
        <source>排班人数</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>溢出信道数</source>
        <translation>Overflow channels</translation>
    </message>
</context>
<context>
    <name>PlannerView</name>
    <message>
        <source>话务量(&amp;A)</source>
        <translation>&amp;Traffic</translation>
    </message>
    <message>
        <source>Erl</source>
        <translation>Erl</translation>
    </message>
    <message>
        <source>提供的话务量：爱尔兰数，或单位为 CCS 时的百秒呼</source>
        <translation>Offered traffic: erlangs, or hundred call seconds when the unit is CCS</translation>
    </message>
    <message>
        <source>呼叫数(&amp;L)</source>
        <translation>&amp;Calls</translation>
    </message>
    <message>
        <source>次</source>
        <translation>calls</translation>
    </message>
    <message>
        <source>统计时段内到达的呼叫次数</source>
        <translation>Calls arriving in the period</translation>
    </message>
    <message>
        <source>平均时长(&amp;T)</source>
        <translation>Average &amp;holding time</translation>
    </message>
    <message>
        <source>每次呼叫的平均占用或处理时长（秒）</source>
        <translation>Mean holding or handling time of a call, in seconds</translation>
    </message>
    <message>
        <source>统计时段(&amp;P)</source>
        <translation>&amp;Period</translation>
    </message>
    <message>
        <source>呼叫数所属的时段长度（秒）</source>
        <translation>Length of the period the calls arrive in, in seconds</translation>
    </message>
    <message>
        <source>承载话务量(&amp;D)</source>
        <translation>&amp;Carried traffic</translation>
    </message>
    <message>
        <source>现有线路上测得的承载话务量：由它推出提供的话务量</source>
        <translation>The traffic measured as carried on an existing route: the offered traffic follows from it</translation>
    </message>
    <message>
        <source>承载信道数(&amp;H)</source>
        <translation>C&amp;hannels carrying it</translation>
    </message>
    <message>
        <source>条</source>
        <translation>channels</translation>
    </message>
    <message>
        <source>测得承载话务量的线路的信道数，可为小数</source>
        <translation>The channels of the route the carried traffic was measured on; may be fractional</translation>
    </message>
    <message>
        <source>信道数(&amp;N)</source>
        <translation>Cha&amp;nnels</translation>
    </message>
    <message>
        <source>信道（或座席）数，可为小数</source>
        <translation>Number of channels (or agents); may be fractional</translation>
    </message>
    <message>
        <source>呼损率(&amp;G)</source>
        <translation>&amp;Blocking</translation>
    </message>
    <message>
        <source>允许的呼损率（服务等级），0 到 1 之间</source>
        <translation>Blocking allowed (grade of service), between 0 and 1</translation>
    </message>
    <message>
        <source>重试率(&amp;R)</source>
        <translation>&amp;Retry rate</translation>
    </message>
    <message>
        <source>被阻塞的呼叫再次尝试的比例，0 到 1 之间</source>
        <translation>Share of blocked calls that try again, between 0 and 1</translation>
    </message>
    <message>
        <source>源数(&amp;O)</source>
        <translation>S&amp;ources</translation>
    </message>
    <message>
        <source>个</source>
        <translation>sources</translation>
    </message>
    <message>
        <source>有限的话务源（用户）数，Engset 模型</source>
        <translation>Number of traffic sources (users), finite in the Engset model</translation>
    </message>
    <message>
        <source>应答时限(&amp;W)</source>
        <translation>Ans&amp;wer time</translation>
    </message>
    <message>
        <source>服务水平所指的应答时间（秒）</source>
        <translation>The answer time the service level counts against, in seconds</translation>
    </message>
    <message>
        <source>服务水平目标(&amp;V)</source>
        <translation>Ser&amp;vice level target</translation>
    </message>
    <message>
        <source>在应答时限内接通的呼叫比例目标</source>
        <translation>Target share of calls answered within the answer time</translation>
    </message>
    <message>
        <source>平均应答时间目标(&amp;Q)</source>
        <translation>&amp;ASA target</translation>
    </message>
    <message>
        <source>平均应答时间的上限（秒），可不填</source>
        <translation>Highest average speed of answer, in seconds; optional</translation>
    </message>
    <message>
        <source>最大占用率(&amp;X)</source>
        <translation>Ma&amp;ximum occupancy</translation>
    </message>
    <message>
        <source>座席占用率的上限，可不填</source>
        <translation>Highest agent occupancy; optional</translation>
    </message>
    <message>
        <source>平均耐心时间(&amp;C)</source>
        <translation>Calle&amp;r patience</translation>
    </message>
    <message>
        <source>呼叫者挂机放弃前平均愿意等待的时间（秒）</source>
        <translation>How long callers wait on average before they hang up (seconds)</translation>
    </message>
    <message>
        <source>最大放弃率(&amp;F)</source>
        <translation>Maximum aban&amp;donment</translation>
    </message>
    <message>
        <source>等待中挂机放弃的呼叫比例上限，可不填</source>
        <translation>Largest share of callers who hang up while waiting; may be left empty</translation>
    </message>
    <message>
        <source>缩减率(&amp;K)</source>
        <translation>Shrin&amp;kage</translation>
    </message>
    <message>
        <source>排班时扣除的比例（休息、培训、缺勤）</source>
        <translation>Share of paid time lost to breaks, training and absence</translation>
    </message>
</context>
<context>
    <name>PlannerWindow</name>
    <message>
        <source>无法保存 %1：%2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>爱尔兰表 — 规划</source>
        <translation>Tavik — Planner</translation>
    </message>
    <message>
        <source>Erlang B</source>
        <translation>Erlang B</translation>
    </message>
    <message>
        <source>扩展 Erlang B（重试）</source>
        <translation>Extended Erlang B (retries)</translation>
    </message>
    <message>
        <source>Erlang C（排队）</source>
        <translation>Erlang C (queue)</translation>
    </message>
    <message>
        <source>Erlang A（排队，有放弃）</source>
        <translation>Erlang A (queue, abandonment)</translation>
    </message>
    <message>
        <source>Engset（有限源）</source>
        <translation>Engset (finite sources)</translation>
    </message>
    <message>
        <source>溢出路由</source>
        <translation>Overflow routing</translation>
    </message>
    <message>
        <source>日计划（区间文件）</source>
        <translation>Day plan (interval file)</translation>
    </message>
    <message>
        <source>模型(&amp;M)</source>
        <translation>&amp;Model</translation>
    </message>
    <message>
        <source>计算所用的话务模型</source>
        <translation>The traffic model to calculate with</translation>
    </message>
    <message>
        <source>表格范围(&amp;I)</source>
        <translation>Table ran&amp;ge</translation>
    </message>
    <message>
        <source>±</source>
        <translation>±</translation>
    </message>
    <message>
        <source>灵敏度表中答案两侧的数目</source>
        <translation>Rows on each side of the answer in the sensitivity table</translation>
    </message>
    <message>
        <source>打开区间文件</source>
        <translation>Open interval file</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv);;所有文件 (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>复制(&amp;Y)</source>
        <translation>Cop&amp;y</translation>
    </message>
    <message>
        <source>保存 CSV(&amp;E)…</source>
        <translation>Sav&amp;e CSV…</translation>
    </message>
    <message>
        <source>保存图像(&amp;J)…</source>
        <translation>Save &amp;image…</translation>
    </message>
    <message>
        <source>保存 CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>保存图像</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>无法绘制图像</source>
        <translation>The chart could not be drawn</translation>
    </message>
    <message>
        <source>CSV（Excel，带 BOM 的 UTF-8） (*.csv)</source>
        <translation>CSV (Excel, UTF-8 with BOM) (*.csv)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>PNG 图像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>SVG 图像 (*.svg)</source>
        <translation>SVG images (*.svg)</translation>
    </message>
</context>
<context>
    <name>QuestionView</name>
    <message>
        <source>等待概率 %1</source>
        <translation>P(wait) %1</translation>
    </message>
    <message>
        <source>放弃率 %1</source>
        <translation>P(abandon) %1</translation>
    </message>
    <message>
        <source>服务水平 %1</source>
        <translation>Service level %1</translation>
    </message>
    <message>
        <source>接通呼叫的服务水平 %1</source>
        <translation>Service level (answered) %1</translation>
    </message>
    <message>
        <source>平均应答时间 %1 s</source>
        <translation>ASA %1 s</translation>
    </message>
    <message>
        <source>全部呼叫的平均等待 %1 s</source>
        <translation>Mean wait of all callers %1 s</translation>
    </message>
    <message>
        <source>平均队长 %1</source>
        <translation>Mean queue length %1</translation>
    </message>
    <message>
        <source>占用率 %1</source>
        <translation>Occupancy %1</translation>
    </message>
    <message>
        <source>排班 %1 人</source>
        <translation>Scheduled %1</translation>
    </message>
    <message>
        <source>呼叫阻塞率</source>
        <translation>Call congestion</translation>
    </message>
    <message>
        <source>呼损率</source>
        <translation>Blocking</translation>
    </message>
    <message>
        <source>精确解 %1 条</source>
        <translation>Exact %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>含重试的总话务量 %1 Erl</source>
        <translation>Total offered %1 Erl</translation>
    </message>
    <message>
        <source>损失话务量 %1 Erl</source>
        <translation>Lost %1 Erl</translation>
    </message>
    <message>
        <source>时间阻塞率 %1</source>
        <translation>Time congestion %1</translation>
    </message>
    <message>
        <source>提供话务量 %1 Erl</source>
        <translation>Offered traffic %1 Erl</translation>
    </message>
    <message>
        <source>话务量 %1 Erl</source>
        <translation>Traffic %1 Erl</translation>
    </message>
    <message>
        <source>%1 名座席</source>
        <translation>%1 agents</translation>
    </message>
    <message>
        <source>%1 条信道</source>
        <translation>%1 channels</translation>
    </message>
    <message>
        <source>%1 Erl</source>
        <translation>%1 Erl</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>爱尔兰</source>
        <translation>Erlangs</translation>
    </message>
    <message>
        <source>呼叫数</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>CCS</source>
        <translation>CCS</translation>
    </message>
    <message>
        <source>求解(&amp;S)</source>
        <translation>&amp;Solve for</translation>
    </message>
    <message>
        <source>要求出的量</source>
        <translation>The quantity to find</translation>
    </message>
    <message>
        <source>话务单位(&amp;U)</source>
        <translation>Traffic &amp;unit</translation>
    </message>
    <message>
        <source>话务量以爱尔兰、呼叫数与占用时长、或百秒呼 (CCS) 给出</source>
        <translation>Traffic given in erlangs, as calls with their holding time, or in hundred call seconds (CCS)</translation>
    </message>
    <message>
        <source>承载话务量</source>
        <translation>Carried traffic</translation>
    </message>
    <message>
        <source>座席数</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>信道数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>话务量</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>服务指标</source>
        <translation>Service figures</translation>
    </message>
    <message>
        <source>座席数(&amp;N)</source>
        <translation>Age&amp;nts</translation>
    </message>
    <message>
        <source>信道数(&amp;N)</source>
        <translation>Cha&amp;nnels</translation>
    </message>
    <message>
        <source>平均处理时长(&amp;T)</source>
        <translation>Average &amp;handling time</translation>
    </message>
    <message>
        <source>平均时长(&amp;T)</source>
        <translation>Average &amp;holding time</translation>
    </message>
    <message>
        <source>名</source>
        <translation>agents</translation>
    </message>
    <message>
        <source>条</source>
        <translation>channels</translation>
    </message>
    <message>
        <source>Erl</source>
        <translation>Erl</translation>
    </message>
    <message>
        <source>Erlang C 需要 %1 名座席</source>
        <translation>Erlang C would need %1</translation>
    </message>
    <message>
        <source>每 %1 s %2 次呼叫</source>
        <translation>%2 calls per %1 s</translation>
    </message>
</context>
</TS>
