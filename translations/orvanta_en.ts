<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AdvancedConfig</name>
    <message>
        <source>请先选择要设置的键</source>
        <translation>Select the keys to set first</translation>
    </message>
    <message>
        <source>下载成功</source>
        <translation>Binding saved to the key</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>The key did not take the binding</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>磁轴高级键，可以将一个按键根据按压的程度不同，绑定1至6种功能</source>
        <translation>Multi-code keys: 1 to 6 functions on one key, by press depth</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>键码</source>
        <translation>Key code</translation>
    </message>
    <message>
        <source>深度↓</source>
        <translation>Depth↓</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>0.5mm</source>
        <translation>0.5 mm</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>1.0mm</source>
        <translation>1.0 mm</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>1.5mm</source>
        <translation>1.5 mm</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>2.0mm</source>
        <translation>2.0 mm</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>2.5mm</source>
        <translation>2.5 mm</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>3.0mm</source>
        <translation>3.0 mm</translation>
    </message>
    <message>
        <source>全部字符</source>
        <translation>All key codes</translation>
    </message>
    <message>
        <source>普通键</source>
        <translation>Standard keys</translation>
    </message>
    <message>
        <source>特殊键</source>
        <translation>Special keys</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>QV Orvanta v1.0.3</source>
        <translation>QV Orvanta v1.0.3</translation>
    </message>
</context>
<context>
    <name>BackupDialogs</name>
    <message>
        <source>备份配置到文件</source>
        <translation>Back up the settings to a file</translation>
    </message>
    <message>
        <source>请选择要恢复的备份文件</source>
        <translation>Choose the backup to restore</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>备份文件 (*.json)</source>
        <translation>Backup files (*.json)</translation>
    </message>
</context>
<context>
    <name>BackupService</name>
    <message>
        <source>备份失败：键盘没有回应（%1）</source>
        <translation>Backup failed: the keyboard did not answer (%1)</translation>
    </message>
    <message>
        <source>备份失败：无法写入 %1（%2）</source>
        <translation>Backup failed: cannot write %1 (%2)</translation>
    </message>
    <message>
        <source>配置已备份到 %1</source>
        <translation>Settings backed up to %1</translation>
    </message>
    <message>
        <source>无法恢复：%1</source>
        <translation>Cannot restore: %1</translation>
    </message>
    <message>
        <source>无法读取键盘的配置（%1）</source>
        <translation>Cannot read the keyboard&apos;s settings (%1)</translation>
    </message>
    <message>
        <source>键盘的配置与备份相同，无需恢复。</source>
        <translation>The keyboard already matches the backup; nothing to restore.</translation>
    </message>
    <message>
        <source>将按备份恢复以下设置：</source>
        <translation>The backup will restore these settings:</translation>
    </message>
    <message>
        <source>确定要恢复吗？</source>
        <translation>Restore them?</translation>
    </message>
    <message>
        <source>恢复配置失败：%1</source>
        <translation>Restore failed: %1</translation>
    </message>
    <message>
        <source>恢复配置后核对不符：</source>
        <translation>After the restore, the keyboard differs from the backup:</translation>
    </message>
    <message>
        <source>恢复配置完成</source>
        <translation>Settings restored</translation>
    </message>
    <message>
        <source>以下内容未能保存在本机：</source>
        <translation>Not kept on this computer:</translation>
    </message>
</context>
<context>
    <name>BoardAccess</name>
    <message>
        <source>没有打开 %1 的权限</source>
        <translation>no permission to open %1</translation>
    </message>
    <message>
        <source>%1 被其他程序占用</source>
        <translation>%1 is in use by another program</translation>
    </message>
    <message>
        <source>%1 已断开</source>
        <translation>%1 was disconnected</translation>
    </message>
    <message>
        <source>已连接 %1，但无法打开：%2。请参阅 README 的“Real boards on Linux”一节，或运行 orvanta-ctl doctor。</source>
        <translation>%1 is connected but cannot be opened: %2. See &quot;Real boards on Linux&quot; in the README, or run orvanta-ctl doctor.</translation>
    </message>
</context>
<context>
    <name>BoardBackup</name>
    <message>
        <source>fixed</source>
        <translation>fixed</translation>
    </message>
    <message>
        <source>shake</source>
        <translation>shake</translation>
    </message>
    <message>
        <source>multi-code</source>
        <translation>multi-code</translation>
    </message>
    <message>
        <source>rapid-trigger</source>
        <translation>rapid-trigger</translation>
    </message>
    <message>
        <source>low</source>
        <translation>low</translation>
    </message>
    <message>
        <source>mid</source>
        <translation>mid</translation>
    </message>
    <message>
        <source>high</source>
        <translation>high</translation>
    </message>
    <message>
        <source>off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>static</source>
        <translation>static</translation>
    </message>
    <message>
        <source>flash</source>
        <translation>flash</translation>
    </message>
    <message>
        <source>breathing</source>
        <translation>breathing</translation>
    </message>
    <message>
        <source>cycle</source>
        <translation>cycle</translation>
    </message>
    <message>
        <source>rainbow</source>
        <translation>rainbow</translation>
    </message>
    <message>
        <source>raindrops</source>
        <translation>raindrops</translation>
    </message>
    <message>
        <source>jitter</source>
        <translation>jitter</translation>
    </message>
    <message>
        <source>carousel</source>
        <translation>carousel</translation>
    </message>
    <message>
        <source>scroll</source>
        <translation>scroll</translation>
    </message>
    <message>
        <source>rain</source>
        <translation>rain</translation>
    </message>
    <message>
        <source>diagonal</source>
        <translation>diagonal</translation>
    </message>
    <message>
        <source>explosion</source>
        <translation>explosion</translation>
    </message>
    <message>
        <source>not recorded</source>
        <translation>not recorded</translation>
    </message>
    <message>
        <source>%1 / %2 mm, dead zone %3</source>
        <translation>%1 / %2 mm, dead zone %3</translation>
    </message>
    <message>
        <source>the key-mode query</source>
        <translation>the key-mode query</translation>
    </message>
    <message>
        <source>the actuation point query</source>
        <translation>the actuation point query</translation>
    </message>
    <message>
        <source>the multi-code query of %1</source>
        <translation>the multi-code query of %1</translation>
    </message>
    <message>
        <source>the debounce query</source>
        <translation>the debounce query</translation>
    </message>
    <message>
        <source>the polling-rate query</source>
        <translation>the polling-rate query</translation>
    </message>
    <message>
        <source>: no scan code</source>
        <translation>: no scan code</translation>
    </message>
    <message>
        <source>%1 (%2): unknown mode &quot;%3&quot;</source>
        <translation>%1 (%2): unknown mode &quot;%3&quot;</translation>
    </message>
    <message>
        <source>%1 (%2): bad actuation point</source>
        <translation>%1 (%2): bad actuation point</translation>
    </message>
    <message>
        <source>%1 (%2): multi-code key without codes</source>
        <translation>%1 (%2): multi-code key without codes</translation>
    </message>
    <message>
        <source>%1 (%2): bad code %3=%4</source>
        <translation>%1 (%2): bad code %3=%4</translation>
    </message>
    <message>
        <source>%1 (%2): bad rapid-trigger values</source>
        <translation>%1 (%2): bad rapid-trigger values</translation>
    </message>
    <message>
        <source>bad lighting</source>
        <translation>bad lighting</translation>
    </message>
    <message>
        <source>unknown light effect &quot;%1&quot;</source>
        <translation>unknown light effect &quot;%1&quot;</translation>
    </message>
    <message>
        <source>bad light colour</source>
        <translation>bad light colour</translation>
    </message>
    <message>
        <source>bad light brightness</source>
        <translation>bad light brightness</translation>
    </message>
    <message>
        <source>bad light speed</source>
        <translation>bad light speed</translation>
    </message>
    <message>
        <source>damaged: not JSON (%1 at byte %2)</source>
        <translation>damaged: not JSON (%1 at byte %2)</translation>
    </message>
    <message>
        <source>not an Orvanta backup</source>
        <translation>not an Orvanta backup</translation>
    </message>
    <message>
        <source>damaged: no format version</source>
        <translation>damaged: no format version</translation>
    </message>
    <message>
        <source>made by a newer Orvanta (format version %1; this one reads %2)</source>
        <translation>made by a newer Orvanta (format version %1; this one reads %2)</translation>
    </message>
    <message>
        <source>a backup of an unknown model &quot;%1&quot;</source>
        <translation>a backup of an unknown model &quot;%1&quot;</translation>
    </message>
    <message>
        <source>damaged: %1 keys for the %2, which has %3</source>
        <translation>damaged: %1 keys for the %2, which has %3</translation>
    </message>
    <message>
        <source>damaged: </source>
        <translation>damaged: </translation>
    </message>
    <message>
        <source>damaged: key %1 has scan code %2, the %3&apos;s key there has %4</source>
        <translation>damaged: key %1 has scan code %2, the %3&apos;s key there has %4</translation>
    </message>
    <message>
        <source>damaged: bad debounce level or polling rate</source>
        <translation>damaged: bad debounce level or polling rate</translation>
    </message>
    <message>
        <source>damaged: not four profile descriptions</source>
        <translation>damaged: not four profile descriptions</translation>
    </message>
    <message>
        <source>damaged: bad description of profile %1</source>
        <translation>damaged: bad description of profile %1</translation>
    </message>
    <message>
        <source>a backup of a %1 (%2 keys) does not fit this %3 (%4 keys)</source>
        <translation>a backup of a %1 (%2 keys) does not fit this %3 (%4 keys)</translation>
    </message>
    <message>
        <source>a backup of a %1 restored to this %2: the two share their key layout</source>
        <translation>a backup of a %1 restored to this %2: the two share their key layout</translation>
    </message>
    <message>
        <source>mode %1 -&gt; %2</source>
        <translation>mode %1 -&gt; %2</translation>
    </message>
    <message>
        <source>actuation point %1 -&gt; %2 mm</source>
        <translation>actuation point %1 -&gt; %2 mm</translation>
    </message>
    <message>
        <source>codes %1 -&gt; %2</source>
        <translation>codes %1 -&gt; %2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>rapid trigger %1 -&gt; %2</source>
        <translation>rapid trigger %1 -&gt; %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>debounce %1 -&gt; %2</source>
        <translation>debounce %1 -&gt; %2</translation>
    </message>
    <message>
        <source>polling rate %1 -&gt; %2</source>
        <translation>polling rate %1 -&gt; %2</translation>
    </message>
    <message>
        <source>light effect %1%2</source>
        <translation>light effect %1%2</translation>
    </message>
    <message>
        <source>light brightness %1</source>
        <translation>light brightness %1</translation>
    </message>
    <message>
        <source>light speed %1</source>
        <translation>light speed %1</translation>
    </message>
    <message>
        <source>description of profile %1</source>
        <translation>description of profile %1</translation>
    </message>
    <message>
        <source>%1: no rapid-trigger sensitivities recorded; set to 1.00 / 1.00 mm</source>
        <translation>%1: no rapid-trigger sensitivities recorded; set to 1.00 / 1.00 mm</translation>
    </message>
    <message>
        <source>actuation point of %1</source>
        <translation>actuation point of %1</translation>
    </message>
    <message>
        <source>the actuation points</source>
        <translation>the actuation points</translation>
    </message>
    <message>
        <source>shake mode on %1</source>
        <translation>shake mode on %1</translation>
    </message>
    <message>
        <source>the shake mode</source>
        <translation>the shake mode</translation>
    </message>
    <message>
        <source>rapid trigger %1 on %2</source>
        <translation>rapid trigger %1 on %2</translation>
    </message>
    <message>
        <source>the rapid-trigger settings</source>
        <translation>the rapid-trigger settings</translation>
    </message>
    <message>
        <source>codes of %1: %2</source>
        <translation>codes of %1: %2</translation>
    </message>
    <message>
        <source>the codes of %1</source>
        <translation>the codes of %1</translation>
    </message>
    <message>
        <source>debounce %1</source>
        <translation>debounce %1</translation>
    </message>
    <message>
        <source>the debounce level</source>
        <translation>the debounce level</translation>
    </message>
    <message>
        <source>polling rate %1</source>
        <translation>polling rate %1</translation>
    </message>
    <message>
        <source>the polling rate</source>
        <translation>the polling rate</translation>
    </message>
    <message>
        <source>the light effect</source>
        <translation>the light effect</translation>
    </message>
    <message>
        <source>the light brightness</source>
        <translation>the light brightness</translation>
    </message>
    <message>
        <source>the light speed</source>
        <translation>the light speed</translation>
    </message>
    <message>
        <source>the description of profile %1</source>
        <translation>the description of profile %1</translation>
    </message>
    <message>
        <source>%1: mode %2 in the backup, board reports %3</source>
        <translation>%1: mode %2 in the backup, board reports %3</translation>
    </message>
    <message>
        <source>%1: actuation point %2 mm in the backup, board reports %3 mm</source>
        <translation>%1: actuation point %2 mm in the backup, board reports %3 mm</translation>
    </message>
    <message>
        <source>%1: codes %2 in the backup, board reports %3</source>
        <translation>%1: codes %2 in the backup, board reports %3</translation>
    </message>
    <message>
        <source>debounce %1 in the backup, board reports %2</source>
        <translation>debounce %1 in the backup, board reports %2</translation>
    </message>
    <message>
        <source>polling rate %1 in the backup, board reports %2</source>
        <translation>polling rate %1 in the backup, board reports %2</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>key %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 (%2): bad codes</source>
        <translation>%1 (%2): bad codes</translation>
    </message>
    <message>
        <source>codes held but not in use %1 -&gt; %2</source>
        <translation>codes held but not in use %1 -&gt; %2</translation>
    </message>
    <message>
        <source>codes held by %1, not in use: %2</source>
        <translation>codes held by %1, not in use: %2</translation>
    </message>
</context>
<context>
    <name>BoardView</name>
    <message>
        <source>方向键移动到按键，空格键选择</source>
        <translation>Arrow keys move between the keys, Space selects</translation>
    </message>
    <message>
        <source>已选中</source>
        <translation>selected</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>快速触发</source>
        <translation>Rapid trigger</translation>
    </message>
    <message>
        <source>磁轴高级键</source>
        <translation>Multi-code key</translation>
    </message>
    <message>
        <source>快</source>
        <translation>R</translation>
    </message>
    <message>
        <source>多</source>
        <translation>M</translation>
    </message>
</context>
<context>
    <name>BootPage</name>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>请连接设备</source>
        <translation>Please connect a keyboard</translation>
    </message>
    <message>
        <source>%1 已断开连接</source>
        <extracomment>The board that was attached (its model) has been unplugged.</extracomment>
        <translation>%1 was disconnected</translation>
    </message>
</context>
<context>
    <name>BusyCue</name>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>正在更新固件，请勿拔下键盘…</source>
        <translation>Updating the firmware. Do not unplug the keyboard…</translation>
    </message>
    <message>
        <source>正在设置键盘，请勿拔下键盘…</source>
        <translation>Talking to the keyboard. Do not unplug it…</translation>
    </message>
</context>
<context>
    <name>FavouriteBlock</name>
    <message>
        <source>未设定</source>
        <translation>Not set</translation>
    </message>
</context>
<context>
    <name>FavouritePanel</name>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>The keyboard did not take the settings</translation>
    </message>
    <message>
        <source>应用%1会替换键盘上现在的设置，在本窗口中做的、还没有保存到档案的更改将丢失。</source>
        <translation>Applying %1 replaces the keyboard&apos;s current settings: changes made in this window and not saved to a profile will be lost.</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FavouritesPage</name>
    <message>
        <source>自定义档案1</source>
        <translation>Profile 1</translation>
    </message>
    <message>
        <source>性能</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>高级配置</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>自定义档案2</source>
        <translation>Profile 2</translation>
    </message>
    <message>
        <source>自定义档案3</source>
        <translation>Profile 3</translation>
    </message>
    <message>
        <source>自定义档案4</source>
        <translation>Profile 4</translation>
    </message>
</context>
<context>
    <name>Firmware</name>
    <message>
        <source>image file not found</source>
        <translation>image file not found</translation>
    </message>
    <message>
        <source>image path is not a file</source>
        <translation>image path is not a file</translation>
    </message>
    <message>
        <source>image is empty</source>
        <translation>image is empty</translation>
    </message>
    <message>
        <source>not a firmware image: bad magic</source>
        <translation>not a firmware image: bad magic</translation>
    </message>
    <message>
        <source>image is for product %1, not %2</source>
        <translation>image is for product %1, not %2</translation>
    </message>
    <message>
        <source>image is for vendor %1, not %2</source>
        <translation>image is for vendor %1, not %2</translation>
    </message>
    <message>
        <source>payload is corrupt: CRC-32 %1, header says %2</source>
        <translation>payload is corrupt: CRC-32 %1, header says %2</translation>
    </message>
    <message>
        <source>image header is corrupt: CRC-32 %1, header says %2</source>
        <translation>image header is corrupt: CRC-32 %1, header says %2</translation>
    </message>
    <message>
        <source>no board with product %1 is attached</source>
        <translation>no board with product %1 is attached</translation>
    </message>
    <message>
        <source>the board was unplugged while writing</source>
        <translation>the board was unplugged while writing</translation>
    </message>
    <message>
        <source>could not start the flashing program</source>
        <translation>could not start the flashing program</translation>
    </message>
    <message>
        <source>no log</source>
        <translation>no log</translation>
    </message>
    <message>
        <source>the log reports no success</source>
        <translation>the log reports no success</translation>
    </message>
    <message>
        <source>the board stayed busy for %1 s</source>
        <translation>the board stayed busy for %1 s</translation>
    </message>
    <message>
        <source>cannot write the simulated board&apos;s flash file %1: %2</source>
        <translation>cannot write the simulated board&apos;s flash file %1: %2</translation>
    </message>
    <message>
        <source>the board did not take the image</source>
        <translation>the board did not take the image</translation>
    </message>
    <message>
        <source>the flashing program %1 is missing</source>
        <translation>the flashing program %1 is missing</translation>
    </message>
</context>
<context>
    <name>Keyboard</name>
    <message>
        <source>0.5mm（</source>
        <translation>0.5 mm (</translation>
    </message>
    <message>
        <source>1.0mm（</source>
        <translation>1.0 mm (</translation>
    </message>
    <message>
        <source>1.5mm（</source>
        <translation>1.5 mm (</translation>
    </message>
    <message>
        <source>2.0mm（</source>
        <translation>2.0 mm (</translation>
    </message>
    <message>
        <source>2.5mm（</source>
        <translation>2.5 mm (</translation>
    </message>
    <message>
        <source>3.0mm（</source>
        <translation>3.0 mm (</translation>
    </message>
    <message>
        <source>，</source>
        <extracomment>Between the names of keys with the same travel in a profile&apos;s description.</extracomment>
        <translation> · </translation>
    </message>
    <message>
        <source>）</source>
        <extracomment>Ends a code after its position label in a profile&apos;s description.</extracomment>
        <translation>) </translation>
    </message>
</context>
<context>
    <name>LeftMenu</name>
    <message>
        <source>设备列表</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>备份配置</source>
        <translation>Back up to file</translation>
    </message>
    <message>
        <source>恢复配置</source>
        <translation>Restore from file</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>%1(USB)</source>
        <extracomment>The attached board and how it is connected.</extracomment>
        <translation>%1 (USB)</translation>
    </message>
</context>
<context>
    <name>MyBacklit2</name>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>按键灯效</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>灯效设置</source>
        <translation>Light settings</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>{percent}%</source>
        <extracomment>The brightness readout: {percent} is 0 to 100, {step} the step (0 to {steps}) the board is set to.</extracomment>
        <translation>{step} / {steps}</translation>
    </message>
</context>
<context>
    <name>MyColorPicker</name>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>MyMessageDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MySwitch</name>
    <message>
        <source>轴体图片仅供参考</source>
        <translation>Switch shown for illustration</translation>
    </message>
</context>
<context>
    <name>MyTypedValue</name>
    <message>
        <source>%1mm</source>
        <extracomment>A travel or sensitivity with its unit: &quot;2.00mm&quot;.</extracomment>
        <translation>%1 mm</translation>
    </message>
</context>
<context>
    <name>OtherPage</name>
    <message>
        <source>恢复出厂设置完成</source>
        <translation>Factory settings restored</translation>
    </message>
    <message>
        <source>恢复出厂设置错误</source>
        <translation>Could not restore the factory settings</translation>
    </message>
    <message>
        <source>固件版本</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>手动更新</source>
        <translation>Update…</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>请选择要更新的固件文件</source>
        <translation>Choose the firmware image</translation>
    </message>
    <message>
        <source>恢复到普通模式</source>
        <translation>Back to normal mode</translation>
    </message>
    <message>
        <source>立即复位</source>
        <translation>Reset now</translation>
    </message>
    <message>
        <source>复位设置完成</source>
        <translation>The keyboard is back in normal mode</translation>
    </message>
    <message>
        <source>复位设置错误</source>
        <translation>Could not reset the keyboard</translation>
    </message>
    <message>
        <source>恢复到出厂设置</source>
        <translation>Factory restore</translation>
    </message>
    <message>
        <source>立即恢复</source>
        <translation>Restore now</translation>
    </message>
    <message>
        <source>固件更新成功</source>
        <translation>Firmware updated</translation>
    </message>
    <message>
        <source>固件更新失败：%1</source>
        <translation>Firmware update failed: %1</translation>
    </message>
    <message>
        <source>文件：无法读取其型号和版本</source>
        <translation>File: its model and version cannot be read</translation>
    </message>
    <message>
        <source>文件：%1 的固件 %2</source>
        <translation>File: %1 firmware %2</translation>
    </message>
    <message>
        <source>键盘：%1，现在的版本 %2</source>
        <translation>Keyboard: %1, firmware %2 now</translation>
    </message>
    <message>
        <source>更新期间请勿拔出键盘。</source>
        <translation>Do not unplug the keyboard during the update.</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>现在的版本：%1</source>
        <translation>Firmware version now: %1</translation>
    </message>
    <message>
        <source>键盘还没有重新连接，未能读取新的版本。</source>
        <translation>The keyboard has not reconnected yet; the new version could not be read.</translation>
    </message>
    <message>
        <source>恢复出厂设置会清除键盘上的全部设置和 4 个档案。先备份？</source>
        <translation>Factory restore clears every setting and the 4 profiles on the keyboard. Back up first?</translation>
    </message>
    <message>
        <source>备份</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>固件文件 (*.bin)</source>
        <translation>Firmware files (*.bin)</translation>
    </message>
</context>
<context>
    <name>PerformancePage</name>
    <message>
        <source>请先选择要设置的键</source>
        <translation>Select the keys to set first</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Settings applied</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>The keyboard did not take the settings</translation>
    </message>
    <message>
        <source>请先选择要校准的键</source>
        <translation>Select the keys to calibrate first</translation>
    </message>
    <message>
        <source>温馨提示：为了使键盘达到更好的稳定性与一致性，点击校准按键后需手动按下按键，保持每个按键稳定按压1秒钟，重复2-3次。</source>
        <translation>Tip: for steady, even switches, press each selected key by hand once calibration has started: hold it down steadily for 1 second, and do this 2 to 3 times.</translation>
    </message>
    <message>
        <source>设置触发键程</source>
        <translation>Actuation point</translation>
    </message>
    <message>
        <source>快速触发</source>
        <translation>Rapid trigger</translation>
    </message>
    <message>
        <source>性能</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>开始校准失败</source>
        <translation>Could not start the calibration</translation>
    </message>
    <message>
        <source>键盘已断开：快速触发只设置了 %2 个键中的 %1 个</source>
        <translation>Rapid trigger set on %1 of %2 keys before the keyboard was disconnected</translation>
    </message>
</context>
<context>
    <name>PerformanceRapidTrigger</name>
    <message>
        <source>快速触发将根据您按下或释放按键的意图动态地调整您的触发行程和重置行程</source>
        <translation>Rapid trigger moves the actuation and reset points with your finger: a key actuates as soon as it goes down and resets as soon as it comes up</translation>
    </message>
    <message>
        <source>灵敏度</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>灵敏度决定了按键抬起（重置）和再次按下键（触发）所需的键程</source>
        <translation>Sensitivity is how far a key must come up to reset, and go down again to actuate</translation>
    </message>
    <message>
        <source>按下（触发）</source>
        <translation>Press (actuate)</translation>
    </message>
    <message>
        <source>抬起（重置）</source>
        <translation>Release (reset)</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>快速触发</source>
        <translation>Rapid trigger</translation>
    </message>
</context>
<context>
    <name>PerformanceSettings</name>
    <message>
        <source>轮询率</source>
        <translation>Polling rate</translation>
    </message>
    <message>
        <source>轴体校准</source>
        <translation>Switch calibration</translation>
    </message>
    <message>
        <source>打开后将会实时上报行程数据，可能会导致设备性能下降，请校准完毕后关闭开关</source>
        <translation>While this is on, the keyboard reports key travel all the time, which can slow it down; turn it off when calibration is done</translation>
    </message>
    <message>
        <source>全键选中</source>
        <translation>All keys</translation>
    </message>
    <message>
        <source>开始校准</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>PerformanceTravel</name>
    <message>
        <source>轴体图片仅供参考</source>
        <translation>Switch shown for illustration</translation>
    </message>
    <message>
        <source>设置触发键程</source>
        <translation>Actuation point</translation>
    </message>
    <message>
        <source>全键选中</source>
        <translation>All keys</translation>
    </message>
    <message>
        <source>防抖等级</source>
        <translation>Debounce</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>RightFunction</name>
    <message>
        <source>灯效设定</source>
        <translation>Lighting</translation>
    </message>
    <message>
        <source>性能</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>高级配置</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>用户喜好</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>其它设置</source>
        <translation>Other settings</translation>
    </message>
    <message>
        <source>：</source>
        <extracomment>After a key&apos;s name in a profile&apos;s description, before what it sends.</extracomment>
        <translation>: </translation>
    </message>
    <message>
        <source>mm：</source>
        <extracomment>After a travel in a profile&apos;s description, before the keys that have it.</extracomment>
        <translation> mm: </translation>
    </message>
    <message>
        <source>无法写入档案说明文件 UserFavourite.ini</source>
        <translation>Cannot write the profile descriptions to UserFavourite.ini</translation>
    </message>
    <message>
        <source>注意：无法写入主机记录（%1），之后的备份不会包含这些值。</source>
        <translation>Note: the host record could not be written (%1); a backup will not hold these values.</translation>
    </message>
</context>
<context>
    <name>SettingValues</name>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>1K</source>
        <translation>1K</translation>
    </message>
    <message>
        <source>2K</source>
        <translation>2K</translation>
    </message>
    <message>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <source>8K</source>
        <translation>8K</translation>
    </message>
    <message>
        <source>没有效果</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>全亮</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>全闪</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>单色呼吸</source>
        <translation>Breathing</translation>
    </message>
    <message>
        <source>彩色循环</source>
        <translation>Colour cycle</translation>
    </message>
    <message>
        <source>彩虹</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <source>彩色雨滴</source>
        <translation>Colour raindrops</translation>
    </message>
    <message>
        <source>彩色抖动</source>
        <translation>Colour jitter</translation>
    </message>
    <message>
        <source>旋转木马</source>
        <translation>Carousel</translation>
    </message>
    <message>
        <source>彩色卷动</source>
        <translation>Colour scroll</translation>
    </message>
    <message>
        <source>单色下雨</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>单色对角来回</source>
        <translation>Diagonal sweep</translation>
    </message>
    <message>
        <source>爆炸</source>
        <translation>Explosion</translation>
    </message>
</context>
</TS>
