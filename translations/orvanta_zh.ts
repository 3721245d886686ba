<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>BoardBackup</name>
    <message>
        <source>fixed</source>
        <translation>固定键程</translation>
    </message>
    <message>
        <source>shake</source>
        <translation>防抖模式</translation>
    </message>
    <message>
        <source>multi-code</source>
        <translation>多码键</translation>
    </message>
    <message>
        <source>rapid-trigger</source>
        <translation>快速触发</translation>
    </message>
    <message>
        <source>low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>mid</source>
        <translation>中</translation>
    </message>
    <message>
        <source>high</source>
        <translation>高</translation>
    </message>
    <message>
        <source>off</source>
        <translation>没有效果</translation>
    </message>
    <message>
        <source>static</source>
        <translation>全亮</translation>
    </message>
    <message>
        <source>flash</source>
        <translation>全闪</translation>
    </message>
    <message>
        <source>breathing</source>
        <translation>单色呼吸</translation>
    </message>
    <message>
        <source>cycle</source>
        <translation>彩色循环</translation>
    </message>
    <message>
        <source>rainbow</source>
        <translation>彩虹</translation>
    </message>
    <message>
        <source>raindrops</source>
        <translation>彩色雨滴</translation>
    </message>
    <message>
        <source>jitter</source>
        <translation>彩色抖动</translation>
    </message>
    <message>
        <source>carousel</source>
        <translation>旋转木马</translation>
    </message>
    <message>
        <source>scroll</source>
        <translation>彩色卷动</translation>
    </message>
    <message>
        <source>rain</source>
        <translation>单色下雨</translation>
    </message>
    <message>
        <source>diagonal</source>
        <translation>单色对角来回</translation>
    </message>
    <message>
        <source>explosion</source>
        <translation>爆炸</translation>
    </message>
    <message>
        <source>not recorded</source>
        <translation>未记录</translation>
    </message>
    <message>
        <source>%1 / %2 mm, dead zone %3</source>
        <translation>按下 %1 mm / 抬起 %2 mm，死区 %3 mm</translation>
    </message>
    <message>
        <source>the key-mode query</source>
        <translation>读取按键模式</translation>
    </message>
    <message>
        <source>the actuation point query</source>
        <translation>读取键程</translation>
    </message>
    <message>
        <source>the multi-code query of %1</source>
        <translation>读取 %1 的多码设置</translation>
    </message>
    <message>
        <source>the debounce query</source>
        <translation>读取防抖等级</translation>
    </message>
    <message>
        <source>the polling-rate query</source>
        <translation>读取轮询率</translation>
    </message>
    <message>
        <source>: no scan code</source>
        <translation>：没有扫描码</translation>
    </message>
    <message>
        <source>%1 (%2): unknown mode &quot;%3&quot;</source>
        <translation>%1（%2）：未知的模式“%3”</translation>
    </message>
    <message>
        <source>%1 (%2): bad actuation point</source>
        <translation>%1（%2）：键程无效</translation>
    </message>
    <message>
        <source>%1 (%2): multi-code key without codes</source>
        <translation>%1（%2）：多码键没有键码</translation>
    </message>
    <message>
        <source>%1 (%2): bad code %3=%4</source>
        <translation>%1（%2）：键码 %3=%4 无效</translation>
    </message>
    <message>
        <source>%1 (%2): bad rapid-trigger values</source>
        <translation>%1（%2）：快速触发的数值无效</translation>
    </message>
    <message>
        <source>bad lighting</source>
        <translation>灯效设置无效</translation>
    </message>
    <message>
        <source>unknown light effect &quot;%1&quot;</source>
        <translation>未知的灯效“%1”</translation>
    </message>
    <message>
        <source>bad light colour</source>
        <translation>灯效颜色无效</translation>
    </message>
    <message>
        <source>bad light brightness</source>
        <translation>亮度无效</translation>
    </message>
    <message>
        <source>bad light speed</source>
        <translation>速度无效</translation>
    </message>
    <message>
        <source>damaged: not JSON (%1 at byte %2)</source>
        <translation>文件已损坏：不是 JSON（第 %2 字节处 %1）</translation>
    </message>
    <message>
        <source>not an Orvanta backup</source>
        <translation>不是 Orvanta 的备份文件</translation>
    </message>
    <message>
        <source>damaged: no format version</source>
        <translation>文件已损坏：没有格式版本</translation>
    </message>
    <message>
        <source>made by a newer Orvanta (format version %1; this one reads %2)</source>
        <translation>由更新版本的 Orvanta 生成（格式版本 %1，本程序可读 %2）</translation>
    </message>
    <message>
        <source>a backup of an unknown model &quot;%1&quot;</source>
        <translation>未知型号“%1”的备份</translation>
    </message>
    <message>
        <source>damaged: %1 keys for the %2, which has %3</source>
        <translation>文件已损坏：%1 个键，而 %2 有 %3 个键</translation>
    </message>
    <message>
        <source>damaged: </source>
        <translation>文件已损坏：</translation>
    </message>
    <message>
        <source>damaged: key %1 has scan code %2, the %3&apos;s key there has %4</source>
        <translation>文件已损坏：第 %1 个键的扫描码是 %2，%3 在该位置的键是 %4</translation>
    </message>
    <message>
        <source>damaged: bad debounce level or polling rate</source>
        <translation>文件已损坏：防抖等级或轮询率无效</translation>
    </message>
    <message>
        <source>damaged: not four profile descriptions</source>
        <translation>文件已损坏：档案说明不是 4 个</translation>
    </message>
    <message>
        <source>damaged: bad description of profile %1</source>
        <translation>文件已损坏：档案 %1 的说明无效</translation>
    </message>
    <message>
        <source>a backup of a %1 (%2 keys) does not fit this %3 (%4 keys)</source>
        <translation>%1（%2 键）的备份不适用于这台 %3（%4 键）</translation>
    </message>
    <message>
        <source>a backup of a %1 restored to this %2: the two share their key layout</source>
        <translation>将 %1 的备份恢复到这台 %2：两者的键位布局相同</translation>
    </message>
    <message>
        <source>mode %1 -&gt; %2</source>
        <translation>模式 %1 → %2</translation>
    </message>
    <message>
        <source>actuation point %1 -&gt; %2 mm</source>
        <translation>键程 %1 → %2 mm</translation>
    </message>
    <message>
        <source>codes %1 -&gt; %2</source>
        <translation>键码 %1 → %2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>rapid trigger %1 -&gt; %2</source>
        <translation>快速触发 %1 → %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>debounce %1 -&gt; %2</source>
        <translation>防抖等级 %1 → %2</translation>
    </message>
    <message>
        <source>polling rate %1 -&gt; %2</source>
        <translation>轮询率 %1 → %2</translation>
    </message>
    <message>
        <source>light effect %1%2</source>
        <translation>灯效 %1%2</translation>
    </message>
    <message>
        <source>light brightness %1</source>
        <translation>亮度 %1</translation>
    </message>
    <message>
        <source>light speed %1</source>
        <translation>速度 %1</translation>
    </message>
    <message>
        <source>description of profile %1</source>
        <translation>档案 %1 的说明</translation>
    </message>
    <message>
        <source>%1: no rapid-trigger sensitivities recorded; set to 1.00 / 1.00 mm</source>
        <translation>%1：没有记录快速触发的灵敏度，设为 1.00 / 1.00 mm</translation>
    </message>
    <message>
        <source>actuation point of %1</source>
        <translation>%1 的键程</translation>
    </message>
    <message>
        <source>the actuation points</source>
        <translation>键程</translation>
    </message>
    <message>
        <source>shake mode on %1</source>
        <translation>%1 的防抖模式</translation>
    </message>
    <message>
        <source>the shake mode</source>
        <translation>防抖模式</translation>
    </message>
    <message>
        <source>rapid trigger %1 on %2</source>
        <translation>%2 的快速触发 %1</translation>
    </message>
    <message>
        <source>the rapid-trigger settings</source>
        <translation>快速触发设置</translation>
    </message>
    <message>
        <source>codes of %1: %2</source>
        <translation>%1 的键码：%2</translation>
    </message>
    <message>
        <source>the codes of %1</source>
        <translation>%1 的键码</translation>
    </message>
    <message>
        <source>debounce %1</source>
        <translation>防抖等级 %1</translation>
    </message>
    <message>
        <source>the debounce level</source>
        <translation>防抖等级</translation>
    </message>
    <message>
        <source>polling rate %1</source>
        <translation>轮询率 %1</translation>
    </message>
    <message>
        <source>the polling rate</source>
        <translation>轮询率</translation>
    </message>
    <message>
        <source>the light effect</source>
        <translation>灯效</translation>
    </message>
    <message>
        <source>the light brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>the light speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>the description of profile %1</source>
        <translation>档案 %1 的说明</translation>
    </message>
    <message>
        <source>%1: mode %2 in the backup, board reports %3</source>
        <translation>%1：备份中模式为 %2，键盘报告 %3</translation>
    </message>
    <message>
        <source>%1: actuation point %2 mm in the backup, board reports %3 mm</source>
        <translation>%1：备份中键程为 %2 mm，键盘报告 %3 mm</translation>
    </message>
    <message>
        <source>%1: codes %2 in the backup, board reports %3</source>
        <translation>%1：备份中键码为 %2，键盘报告 %3</translation>
    </message>
    <message>
        <source>debounce %1 in the backup, board reports %2</source>
        <translation>备份中防抖等级为 %1，键盘报告 %2</translation>
    </message>
    <message>
        <source>polling rate %1 in the backup, board reports %2</source>
        <translation>备份中轮询率为 %1，键盘报告 %2</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>第 %1 个键</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>%1 (%2): bad codes</source>
        <translation>%1（%2）：键码无效</translation>
    </message>
    <message>
        <source>codes held but not in use %1 -&gt; %2</source>
        <translation>保留但未使用的键码 %1 → %2</translation>
    </message>
    <message>
        <source>codes held by %1, not in use: %2</source>
        <translation>%1 保留但未使用的键码：%2</translation>
    </message>
</context>
<context>
    <name>Firmware</name>
    <message>
        <source>image file not found</source>
        <translation>找不到固件文件</translation>
    </message>
    <message>
        <source>image path is not a file</source>
        <translation>固件路径不是文件</translation>
    </message>
    <message>
        <source>image is empty</source>
        <translation>固件文件是空的</translation>
    </message>
    <message>
        <source>not a firmware image: bad magic</source>
        <translation>不是固件文件：文件标识不符</translation>
    </message>
    <message>
        <source>image is for product %1, not %2</source>
        <translation>固件适用于产品 %1，不是 %2</translation>
    </message>
    <message>
        <source>image is for vendor %1, not %2</source>
        <translation>固件适用于厂商 %1，不是 %2</translation>
    </message>
    <message>
        <source>payload is corrupt: CRC-32 %1, header says %2</source>
        <translation>固件内容已损坏：CRC-32 为 %1，文件头记录的是 %2</translation>
    </message>
    <message>
        <source>image header is corrupt: CRC-32 %1, header says %2</source>
        <translation>固件文件头已损坏：CRC-32 为 %1，文件头记录的是 %2</translation>
    </message>
    <message>
        <source>no board with product %1 is attached</source>
        <translation>没有连接产品 %1 的键盘</translation>
    </message>
    <message>
        <source>the board was unplugged while writing</source>
        <translation>写入时键盘被拔出</translation>
    </message>
    <message>
        <source>could not start the flashing program</source>
        <translation>无法启动刷写程序</translation>
    </message>
    <message>
        <source>no log</source>
        <translation>没有日志</translation>
    </message>
    <message>
        <source>the log reports no success</source>
        <translation>日志中没有成功的记录</translation>
    </message>
    <message>
        <source>the board stayed busy for %1 s</source>
        <translation>键盘忙了 %1 秒</translation>
    </message>
    <message>
        <source>cannot write the simulated board&apos;s flash file %1: %2</source>
        <translation>无法写入模拟键盘的闪存文件 %1：%2</translation>
    </message>
    <message>
        <source>the board did not take the image</source>
        <translation>键盘未接受固件</translation>
    </message>
    <message>
        <source>the flashing program %1 is missing</source>
        <translation>找不到刷写程序 %1</translation>
    </message>
</context>
</TS>
