<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AccessOperatorWidget</name>
    <message>
        <location filename="../../src/visitor/AccessOperatorWidget.cpp" line="+437"/>
        <source>Manual release</source>
        <translation>手动放行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Refuse to pass</source>
        <translation>拒绝通行</translation>
    </message>
</context>
<context>
    <name>AccessRegisterWidget</name>
    <message>
        <location line="-277"/>
        <source>Manual pass register</source>
        <translation>手动放行登记</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pass Reason:</source>
        <translation>放行原因:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select</source>
        <translation>请选择</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Artificial cognition</source>
        <translation>人工识别</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Foreign visitor</source>
        <translation>外来访客</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Memo:</source>
        <translation>备注:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Visitor:</source>
        <translation>访客:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Employee:</source>
        <translation>被访人:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Certificate:</source>
        <translation>证件:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ID Card</source>
        <translation>身份证</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Passport</source>
        <translation>护照</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>License</source>
        <translation>驾驶证</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Number:</source>
        <translation>号码:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Company:</source>
        <translation>单位:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Visit reason:</source>
        <translation>来访事由:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please select a pass reason!</source>
        <translation>请选择放行原因!</translation>
    </message>
</context>
<context>
    <name>AccountDialogFrame</name>
    <message>
        <location filename="../../src/admin/AccountDialogFrame.cpp" line="+86"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>UserRight:</source>
        <translation>用户权限：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="-35"/>
        <source>Can&apos;t contains special characters!</source>
        <translation>不能包含特殊字符！</translation>
    </message>
</context>
<context>
    <name>AccountListPage</name>
    <message>
        <location filename="../../src/admin/AccountListPage.h" line="+28"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
</context>
<context>
    <name>AddCruisePointWidget</name>
    <message>
        <location filename="../../src/live/AddCruisePointWidget.cpp" line="+60"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Preset Point:</source>
        <translation>预置点：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cruise Time(S):</source>
        <translation>巡航时间(秒)：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cruise Speed:</source>
        <translation>巡航速度：</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>NULL</source>
        <translation>空</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The presetpoint is empty!</source>
        <translation>预置点为空！</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The preset point could not be saved!</source>
        <translation>预置点保存失败！</translation>
    </message>
</context>
<context>
    <name>AddDevicePage</name>
    <message>
        <location filename="../../src/resource/AddDevicePage.cpp" line="+258"/>
        <source>Device Name:</source>
        <translation>设备名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Login Style:</source>
        <translation>登录方式：</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+285"/>
        <source>P2PAccount:</source>
        <translation>P2P账号：</translation>
    </message>
    <message>
        <location line="-285"/>
        <location line="+285"/>
        <source>IP/Domain Name:</source>
        <translation>IP/域名：</translation>
    </message>
    <message>
        <location line="-284"/>
        <source>Device Port:</source>
        <translation>设备端口：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>User Name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Manufacturer:</source>
        <translation>厂商：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device Style:</source>
        <translation>设备类型：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial Number:</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video Input:</source>
        <translation>视频输入：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm Input:</source>
        <translation>报警输入：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm Output:</source>
        <translation>报警输出：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not reported by the device</source>
        <translation>设备未报告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Intelligent Code:</source>
        <translation>智能编码：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Common Login</source>
        <translation>普通登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>P2P Login</source>
        <translation>P2P登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reverse Login</source>
        <translation>反向登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RV</source>
        <translation>RV</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+126"/>
        <location line="+27"/>
        <source>Decoder</source>
        <translation>解码器</translation>
    </message>
    <message>
        <location line="-153"/>
        <location line="+126"/>
        <location line="+24"/>
        <source>Encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <location line="-149"/>
        <source>Get Device Info</source>
        <translation>获取设备信息</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>group by device</source>
        <translation>按设备分组</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>save and continue</source>
        <translation>保存并继续</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+250"/>
        <source>From %1, the last address that answered</source>
        <translation>来自 %1，最后应答的地址</translation>
    </message>
    <message>
        <location line="+11"/>
        <location filename="../../src/resource/DeviceFormRules.cpp" line="+11"/>
        <source>8000</source>
        <translation>8000</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Data is not complete</source>
        <translation>数据不完整</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please complete the options with * !</source>
        <translation>请填写带 * 的选项！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Invalid</source>
        <translation>无效</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The port number must be in the range of 2 to 65535 !</source>
        <translation>端口号必须在 2 到 65535 之间！</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Repeat device name</source>
        <translation>设备名称重复</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The device name already exists,
 please input again !</source>
        <translation>设备名称已存在，
请重新输入！</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Repeat device</source>
        <translation>设备重复</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The device has been added,
 please input again !</source>
        <translation>该设备已添加，
请重新输入！</translation>
    </message>
    <message>
        <location line="+135"/>
        <location filename="../../src/resource/DeviceFormRules.cpp" line="+49"/>
        <source>Timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Connection failure!</source>
        <translation>连接失败！</translation>
    </message>
    <message>
        <location line="+165"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The device could not be saved, nothing was changed!</source>
        <translation>设备未能保存，未作任何更改！</translation>
    </message>
    <message>
        <location filename="../../src/resource/DeviceFormRules.cpp" line="-7"/>
        <source>Get the device message successful!</source>
        <translation>获取设备信息成功！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Device is locked</source>
        <translation>设备已锁定</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Wrong Passwd</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Join the blacklist</source>
        <translation>已加入黑名单</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>System busy</source>
        <translation>系统繁忙</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fail</source>
        <translation>失败</translation>
    </message>
</context>
<context>
    <name>AddGroupWidget</name>
    <message>
        <location filename="../../src/resource/AddGroupWidget.cpp" line="+21"/>
        <source>Group Name:</source>
        <translation>分组名称：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+32"/>
        <location line="+4"/>
        <location line="+11"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Group name already exists,please reset!</source>
        <translation>分组名称已存在，请重新设置！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Group name can not be empty!</source>
        <translation>分组名称不能为空！</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The group could not be saved!</source>
        <translation>分组未能保存！</translation>
    </message>
</context>
<context>
    <name>AddViewWidget</name>
    <message>
        <location filename="../../src/videogrid/AddViewWidget.cpp" line="+25"/>
        <source>Add view:</source>
        <translation>添加视图：</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>AreaWindowFrame</name>
    <message>
        <location filename="../../src/widgets/AreaWindowFrame.cpp" line="+152"/>
        <location line="+1"/>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <translation>还原</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Max</source>
        <translation>最大化</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>BarChart</name>
    <message>
        <location filename="../../src/shell/BarChart.cpp" line="+27"/>
        <source>Lost</source>
        <translation>丢失</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Block</source>
        <translation>遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion</source>
        <translation>移动</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Intell</source>
        <translation>智能</translation>
    </message>
</context>
<context>
    <name>BasicDeviceWidget</name>
    <message>
        <location filename="../../src/admin/BasicDeviceWidget.cpp" line="+30"/>
        <source>7 days</source>
        <translation>7天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>15 days</source>
        <translation>15天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>30 days</source>
        <translation>30天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>60 days</source>
        <translation>60天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>90 days</source>
        <translation>90天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Full window</source>
        <translation>充满窗口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Original size</source>
        <translation>原始比例</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>12-Hour</source>
        <translation>12小时制</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>24-Hour</source>
        <translation>24小时制</translation>
    </message>
    <message>
        <location line="+93"/>
        <location line="+52"/>
        <source>storePath:</source>
        <translation>存储路径：</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Log Keep Time:</source>
        <translation>日志保存时间：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Display Aspect:</source>
        <translation>显示比例：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Net Capable:</source>
        <translation>网络性能：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Play Capable:</source>
        <translation>播放性能：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Capture Format:</source>
        <translation>抓图格式：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Time Format:</source>
        <translation>时间格式：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time Setting:</source>
        <translation>时间设置：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>System Language:</source>
        <translation>系统语言：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Fluent Priority</source>
        <translation>流畅优先</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quality Priority</source>
        <translation>画质优先</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Synchro Time</source>
        <translation>同步时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>reset</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>AM</source>
        <translation>上午</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>PM</source>
        <translation>下午</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Clocks set: %1 device(s).</source>
        <translation>已设置时间：%1 台设备。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refused: %1</source>
        <translation>被拒绝：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No answer: %1</source>
        <translation>无应答：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not set (not logged in): %1</source>
        <translation>未设置（未登录）：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>BlackGuestWindow</name>
    <message>
        <location filename="../../src/visitor/BlackGuestWindow.cpp" line="+17"/>
        <source>Add</source>
        <translation>添加</translation>
    </message>
</context>
<context>
    <name>BottomWidget</name>
    <message>
        <location filename="../../src/shell/BottomWidget.cpp" line="+88"/>
        <source>Total:</source>
        <translation>总数：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm:</source>
        <translation>报警：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Important:</source>
        <translation>重要：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal:</source>
        <translation>一般：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Notice:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current User:</source>
        <translation>当前用户：</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+1"/>
        <source>Alarm sound</source>
        <translation>报警声音</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause refresh</source>
        <translation>暂停刷新</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>Close pop</source>
        <translation>关闭弹窗</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Open pop</source>
        <translation>开启弹窗</translation>
    </message>
</context>
<context>
    <name>CCommon</name>
    <message>
        <location filename="../../src/core/DeviceTableFiller.cpp" line="+38"/>
        <source>encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>decoder</source>
        <translation>解码器</translation>
    </message>
</context>
<context>
    <name>ChannelTableManageWidget</name>
    <message>
        <location filename="../../src/resource/ChannelTableManageWidget.cpp" line="+40"/>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operator</source>
        <translation>操作</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+26"/>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>ChannelWindowWidget</name>
    <message>
        <location filename="../../src/playback/ChannelWindowWidget.cpp" line="+82"/>
        <source>Add mark</source>
        <translation>添加标记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete mark</source>
        <translation>删除标记</translation>
    </message>
    <message>
        <location line="+333"/>
        <source>Playback</source>
        <translation>录像回放</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No records here!</source>
        <translation>此处没有录像！</translation>
    </message>
</context>
<context>
    <name>ClientSession</name>
    <message>
        <location filename="../../src/app/ClientSession.cpp" line="+74"/>
        <location line="+16"/>
        <location line="+97"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="-112"/>
        <source>Another VANTOR instance is already running.Wait until it finishes or close it.</source>
        <translation>另一个VANTOR程序正在运行。请等待它结束或将其关闭。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The imported alarm plans could not be applied (%1). The previous plans are kept.</source>
        <translation>导入的报警预案无法应用（%1）。已保留原有预案。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source> Exception!!!</source>
        <translation> 异常!!!</translation>
    </message>
    <message>
        <location line="+86"/>
        <source>The client ends now.</source>
        <translation>客户端现在退出。</translation>
    </message>
</context>
<context>
    <name>ContentTitleWidget</name>
    <message>
        <location filename="../../src/playback/ContentTitleWidget.cpp" line="+49"/>
        <source>Collapse</source>
        <translation>收起</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Expand</source>
        <translation>展开</translation>
    </message>
</context>
<context>
    <name>ContentWidget</name>
    <message>
        <location filename="../../src/shell/ContentWidget.cpp" line="+34"/>
        <source>function summary</source>
        <translation>功能概览</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Monitor</source>
        <translation>实时监控</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>real video,alarm roll</source>
        <translation>实时视频，报警滚动</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Event</source>
        <translation>事件中心</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>alarm event,log event</source>
        <translation>报警事件，日志事件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Playback</source>
        <translation>录像回放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>record query,record playback</source>
        <translation>录像查询，录像回放</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Handle</source>
        <translation>事件处理</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>event handle,event query</source>
        <translation>事件处理，事件查询</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Planning</source>
        <translation>预案配置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>video planning,alarm planning</source>
        <translation>视频预案，报警预案</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Resource</source>
        <translation>资源配置</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>device manage,device group</source>
        <translation>设备管理，设备分组</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vistors Registration</source>
        <translation>访客登记</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+2"/>
        <source>Access Management</source>
        <translation>门禁管理</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Profile</source>
        <translation>人员档案</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>User manage</source>
        <translation>用户管理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Basic setup</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File config</source>
        <translation>文件配置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version info</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <location line="+186"/>
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Week</source>
        <translation>本周</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Month</source>
        <translation>本月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Statistics range</source>
        <translation>统计范围</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Toolkit</source>
        <translation>工具箱</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Business</source>
        <translation>业务</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Statistics</source>
        <translation>统计</translation>
    </message>
</context>
<context>
    <name>CruiseRouteTable</name>
    <message>
        <location filename="../../src/live/CruiseRouteTable.cpp" line="+42"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Time(S)</source>
        <translation>时间(秒)</translation>
    </message>
    <message>
        <location line="+117"/>
        <source>The path</source>
        <translation>路径</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>is cruising!</source>
        <translation>正在巡航！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cruising</source>
        <translation>正在巡航</translation>
    </message>
    <message>
        <location line="+44"/>
        <location line="+10"/>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The preset point could not be deleted!</source>
        <translation>预置点删除失败！</translation>
    </message>
</context>
<context>
    <name>DealwithTabWidget</name>
    <message>
        <location filename="../../src/event/DealwithTabWidget.cpp" line="+31"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Handle</source>
        <translation>处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monitor</source>
        <translation>实时监控</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Record</source>
        <translation>录像</translation>
    </message>
</context>
<context>
    <name>DecodingTree</name>
    <message>
        <location filename="../../src/tvwall/DecodingTree.cpp" line="+78"/>
        <source>%1 (screen %2)</source>
        <translation>%1（屏幕 %2）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is bound to screen %2</source>
        <translation>%1 已绑定到屏幕 %2</translation>
    </message>
</context>
<context>
    <name>DeviceDeletion</name>
    <message>
        <location filename="../../src/resource/DeviceDeletion.cpp" line="+52"/>
        <source>The door output of %1 may still be on: this client cannot make sure the device heard it switched off, and can no longer reach it. Check the door at the device. Should the device be added again, it is switched off at its login.</source>
        <translation>%1 的门输出可能仍处于打开状态：本客户端无法确认设备已收到关闭指令，且已无法再连接到它。请到设备处检查该门。若该设备再次被添加，将在其登录时关闭该输出。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Door may be open</source>
        <translation>门可能未关闭</translation>
    </message>
</context>
<context>
    <name>DeviceManageLeftWidget</name>
    <message>
        <location filename="../../src/resource/DeviceManageLeftWidget.cpp" line="+40"/>
        <location line="+43"/>
        <source>Encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <location line="-42"/>
        <location line="+43"/>
        <source>Decoder</source>
        <translation>解码器</translation>
    </message>
</context>
<context>
    <name>DeviceStatusText</name>
    <message>
        <location filename="../../src/core/DeviceStatusText.cpp" line="+6"/>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Offline/Wrong Passwd</source>
        <translation>离线/密码错误</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Offline/Timeout</source>
        <translation>离线/超时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline/Device is locked</source>
        <translation>离线/设备已锁定</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline/Join the blacklist</source>
        <translation>离线/已加入黑名单</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline/System Busy</source>
        <translation>离线/系统繁忙</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
</context>
<context>
    <name>DeviceTree</name>
    <message>
        <location filename="../../src/videogrid/DeviceTree.cpp" line="+70"/>
        <source>Play by Sub Stream</source>
        <translation>子码流播放</translation>
    </message>
</context>
<context>
    <name>DeviceVideoWidget</name>
    <message>
        <location filename="../../src/playback/DeviceVideoWidget.cpp" line="+176"/>
        <source>Org Tree</source>
        <translation>组织树</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>View Tree</source>
        <translation>视图树</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Senior Search</source>
        <translation>高级搜索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start Time:</source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>End Time:</source>
        <translation>结束时间：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event Search:</source>
        <translation>事件搜索：</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+8"/>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>alarm video</source>
        <translation>报警录像</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>motion detect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>out alarm</source>
        <translation>外部报警</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>ATM Search:</source>
        <translation>ATM搜索：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Card</source>
        <translation>卡号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cash</source>
        <translation>金额</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Intell Search:</source>
        <translation>智能搜索：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Intell</source>
        <translation>智能</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>rule1</source>
        <translation>规则1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>rule2</source>
        <translation>规则2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Down</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>DisarmSetBarBack</name>
    <message>
        <location filename="../../src/plan/DisarmSetBarBack.cpp" line="+22"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>It has reached the threshold!</source>
        <translation>已达到上限！</translation>
    </message>
</context>
<context>
    <name>DisarmSetWidget</name>
    <message>
        <location filename="../../src/plan/DisarmSetWidget.cpp" line="+30"/>
        <source>Mon.</source>
        <translation>周一</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Tues.</source>
        <translation>周二</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Wed.</source>
        <translation>周三</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Thur.</source>
        <translation>周四</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fri.</source>
        <translation>周五</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sat.</source>
        <translation>周六</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sun.</source>
        <translation>周日</translation>
    </message>
</context>
<context>
    <name>DownOperatorWidget</name>
    <message>
        <location filename="../../src/playback/DownloadDetailWidget.cpp" line="+94"/>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open</source>
        <translation>打开文件夹</translation>
    </message>
</context>
<context>
    <name>DownloadActivity</name>
    <message numerus="yes">
        <location filename="../../src/core/DownloadActivity.cpp" line="+34"/>
        <source>%n downloads are not finished. They will be stopped and their partial files deleted.</source>
        <translation>
            <numerusform>有 %n 个下载尚未完成，将被停止，其未完成的文件将被删除。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>%n downloads are waiting to start. They will be removed from the download list.</source>
        <translation>
            <numerusform>有 %n 个下载正在等待开始，将从下载列表中移除。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="-3"/>
        <source>%n downloads are paused with no partial file. They will be removed from the download list.</source>
        <translation>
            <numerusform>有 %n 个下载已暂停，没有未完成的文件，将从下载列表中移除。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>%n alarm recordings are being saved. The saves will stop; their files keep what was saved.</source>
        <translation>
            <numerusform>有 %n 个报警录像正在保存。保存将停止，文件保留已保存的内容。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The downloads changed while the question was open.</source>
        <translation>提问期间下载情况已发生变化。</translation>
    </message>
</context>
<context>
    <name>DownloadDetailWidget</name>
    <message>
        <location filename="../../src/playback/DownloadDetailWidget.cpp" line="+105"/>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Queued behind the channel&apos;s download</source>
        <translation>排在该通道的下载之后</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Waiting: press start</source>
        <translation>等待中：请点击开始</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>start all</source>
        <translation>全部开始</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cancel all</source>
        <translation>全部取消</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>download progress:</source>
        <translation>下载进度：</translation>
    </message>
    <message>
        <location line="+137"/>
        <source>Video download</source>
        <translation>录像下载</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Are you sure to cancel all downloads?</source>
        <translation>确定取消全部下载吗？</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Every download is removed from the list, and the partial files of those begun are deleted. They cannot be got back.</source>
        <translation>所有下载都将从列表中移除，已开始的下载的未完成文件将被删除，且无法恢复。</translation>
    </message>
</context>
<context>
    <name>DownloadFinishedWidget</name>
    <message>
        <location filename="../../src/playback/DownloadFinishedWidget.cpp" line="+102"/>
        <source>Downloaded %1</source>
        <translation>下载完成于 %1</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>complete downloaded</source>
        <translation>下载完成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>clean all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <location line="+54"/>
        <location line="+8"/>
        <source>downloaded %1</source>
        <translation>已下载 %1</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>File is not exists!</source>
        <translation>文件不存在！</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+35"/>
        <source>Downloaded videos</source>
        <translation>已下载录像</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Are you sure to delete this download?</source>
        <translation>确定删除该下载吗？</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Are you sure to delete all downloads?</source>
        <translation>确定删除全部下载吗？</translation>
    </message>
</context>
<context>
    <name>DownloadProgressDialog</name>
    <message>
        <location filename="../../src/playback/DownloadProgressDialog.cpp" line="+34"/>
        <source>Please wait...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>File Saveas</source>
        <translation>文件另存为</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>A file cannot be saved over itself.</source>
        <translation>文件不能另存到它自身。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saveas: %1</source>
        <translation>另存为：%1</translation>
    </message>
</context>
<context>
    <name>EMapEditWidget</name>
    <message>
        <location filename="../../src/emap/EMapEditWidget.cpp" line="+95"/>
        <source>Map Name:</source>
        <translation>地图名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select Picture:</source>
        <translation>选择图片：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Describe:</source>
        <translation>描述：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Browser</source>
        <translation>浏览</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The picture file is too large, please choose one of at most %1 MB!</source>
        <translation>图片文件过大，请选择不超过 %1 MB 的图片！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The picture is too long, please choose one whose sides are at most %1 pixels!</source>
        <translation>图片过长，请选择每边不超过 %1 像素的图片！</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Map can&apos;t be null!</source>
        <translation>地图不能为空！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Url can&apos;t be null!</source>
        <translation>图片路径不能为空！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Map name can&apos;t be null!</source>
        <translation>地图名称不能为空！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>name is too long!</source>
        <translation>名称过长！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pictures are not supported,please choose another!</source>
        <translation>不支持该图片，请另选一张！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hot zone already exists!</source>
        <translation>热区已存在！</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Select a map</source>
        <translation>选择地图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image Files(*.jpg *.bmp *.png)</source>
        <translation>图片文件(*.jpg *.bmp *.png)</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+11"/>
        <location line="+7"/>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+7"/>
        <source>img save fail!</source>
        <translation>图片保存失败！</translation>
    </message>
</context>
<context>
    <name>EMapGraphicsScene</name>
    <message>
        <location filename="../../src/emap/EMapGraphicsScene.cpp" line="+152"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Device exists already!</source>
        <translation>设备已存在！</translation>
    </message>
</context>
<context>
    <name>EMapGraphicsView</name>
    <message>
        <location filename="../../src/emap/EMapGraphicsView.cpp" line="+179"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add Map</source>
        <translation>添加地图</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Back to the parent map</source>
        <translation>返回上级地图</translation>
    </message>
    <message>
        <location line="+315"/>
        <source>notice message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Image load fail!</source>
        <translation>图片加载失败！</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Delete this map,reallly?</source>
        <translation>确定删除该地图吗？</translation>
    </message>
    <message>
        <location line="+42"/>
        <location line="+21"/>
        <source>Please select a Hotzone!</source>
        <translation>请选择一个热区！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete hotzone,really?</source>
        <translation>确定删除该热区吗？</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Please select a Device!</source>
        <translation>请选择一个设备！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete Device,really?</source>
        <translation>确定删除该设备吗？</translation>
    </message>
    <message>
        <location line="-78"/>
        <location line="+63"/>
        <location line="+25"/>
        <source>Delete failed!</source>
        <translation>删除失败！</translation>
    </message>
</context>
<context>
    <name>EMapMainWidget</name>
    <message>
        <location filename="../../src/emap/EMapMainWidget.cpp" line="+84"/>
        <source>View model</source>
        <translation>浏览模式</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Edit model</source>
        <translation>编辑模式</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Edit map</source>
        <translation>编辑地图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete map</source>
        <translation>删除地图</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Add hotzone</source>
        <translation>添加热区</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Edit hotzone</source>
        <translation>编辑热区</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete hotzone</source>
        <translation>删除热区</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete device</source>
        <translation>删除设备</translation>
    </message>
</context>
<context>
    <name>EnableRatingWidget</name>
    <message>
        <location filename="../../src/plan/EnableRatingWidget.cpp" line="+17"/>
        <source>Enable Plan</source>
        <translation>启用预案</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous</source>
        <translation>上一步</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Alarm</source>
        <translation>警报</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Important</source>
        <translation>重要</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Notification</source>
        <translation>通知</translation>
    </message>
</context>
<context>
    <name>EventCenterWidget</name>
    <message>
        <location filename="../../src/event/EventCenterWidget.cpp" line="+117"/>
        <source>Event Center</source>
        <translation>事件中心</translation>
    </message>
</context>
<context>
    <name>EventChangeStore</name>
    <message>
        <location filename="../../src/widgets/EventChangeStore.cpp" line="+26"/>
        <source>Notice Title</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The event could not be saved; it is left as it was.</source>
        <translation>事件保存失败，已保持原样。</translation>
    </message>
</context>
<context>
    <name>EventDealwithMainWidget</name>
    <message>
        <location filename="../../src/event/EventDealwithMainWidget.cpp" line="+42"/>
        <location line="+14"/>
        <source>Event Processing</source>
        <translation>事件处理</translation>
    </message>
</context>
<context>
    <name>EventDealwithWidget</name>
    <message>
        <location filename="../../src/event/EventDealwithWidget.cpp" line="+45"/>
        <source>Channel:</source>
        <translation>通道：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device:</source>
        <translation>设备：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time:</source>
        <translation>时间：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Details:</source>
        <translation>详情：</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Person:</source>
        <translation>处理人：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact:</source>
        <translation>联系方式：</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Done</source>
        <translation>已处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Result:</source>
        <translation>结果：</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Mark:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+96"/>
        <source>Mark</source>
        <translation>标记</translation>
    </message>
    <message>
        <location line="-93"/>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Handle</source>
        <translation>处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>out alarm port-%1</source>
        <translation>报警输出端口-%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>out alarm net port-%1</source>
        <translation>网络报警输出端口-%1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>VideoLost</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VideoBlock</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MotionDetect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DiskFull</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DiskError</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OutAlarm</source>
        <translation>外部报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AtmDetect</source>
        <translation>ATM检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SsbDetect</source>
        <translation>自助银行检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BzsDetect</source>
        <translation>周界检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FaceDetect</source>
        <translation>人脸检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PlateDetect</source>
        <translation>车牌检测</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Unmark</source>
        <translation>取消标记</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+15"/>
        <source>Title Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Alarm handled already!</source>
        <translation>报警已处理！</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Alarm has handled already!</source>
        <translation>报警已经处理过了！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>person must be offered!</source>
        <translation>必须填写处理人！</translation>
    </message>
</context>
<context>
    <name>EventDetailWidget</name>
    <message>
        <location filename="../../src/event/EventChannelText.cpp" line="+54"/>
        <source>channel not exists!</source>
        <translation>通道不存在！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>out alarm port-%1</source>
        <translation>报警输出端口-%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>out alarm net port-%1</source>
        <translation>网络报警输出端口-%1</translation>
    </message>
    <message>
        <location filename="../../src/event/EventDetailWidget.cpp" line="+83"/>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Favorite</source>
        <translation>收藏</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Time:</source>
        <translation>时间：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Channel:</source>
        <translation>通道：</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Description:</source>
        <translation>描述：</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>update</source>
        <translation>升级</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>handle</source>
        <translation>处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>mark</source>
        <translation>标记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <location line="+243"/>
        <source>Nothing around the alarm is recorded yet.</source>
        <translation>报警前后尚无录像。</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+77"/>
        <source>Alarm recording</source>
        <translation>报警录像</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The recorder sent no recording of %1 - %2: nothing was saved.</source>
        <translation>录像机未发送 %1 - %2 的任何录像：未保存任何内容。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The alarm recording could not be saved as %1; a file saved there before stays as it was.</source>
        <translation>报警录像无法保存为 %1；之前保存在该处的文件保持不变。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The alarm recording saved as %1 holds %2 s of the %3 s from %4 to %5. A later save may hold more.</source>
        <translation>保存为 %1 的报警录像只包含从 %4 到 %5 的 %3 秒中的 %2 秒。稍后再次保存可能包含更多内容。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Saving the alarm recording %1 - %2 stopped with the playback: nothing was saved.</source>
        <translation>报警录像 %1 - %2 的保存随播放一起停止：未保存任何内容。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The alarm recording %1 - %2 cannot be saved: no file can be made in %3.</source>
        <translation>无法保存报警录像 %1 - %2：无法在 %3 中创建文件。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The download of the alarm recording %1 - %2 was refused: nothing was saved.</source>
        <translation>报警录像 %1 - %2 的下载被拒绝：未保存任何内容。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The recorder stopped sending the alarm recording %1 - %2: nothing was saved.</source>
        <translation>录像机停止发送报警录像 %1 - %2：未保存任何内容。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The recorder went offline while saving the alarm recording %1 - %2: nothing was saved.</source>
        <translation>保存报警录像 %1 - %2 时录像机离线：未保存任何内容。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The recorder said nothing of the alarm recording %1 - %2 for %3 s: saving stopped, nothing was saved.</source>
        <translation>录像机 %3 秒内没有任何关于报警录像 %1 - %2 的回应：保存已停止，未保存任何内容。</translation>
    </message>
    <message>
        <location line="+131"/>
        <source>Event is the highest level!</source>
        <translation>事件已是最高级别！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Raise level</source>
        <translation>提升等级</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Event has been ignored!</source>
        <translation>事件已被忽略！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Handle event</source>
        <translation>处理事件</translation>
    </message>
    <message>
        <location filename="../../src/event/EventTypeTexts.cpp" line="+206"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>VideoLost</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VideoBlock</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>MotionDetect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DiskFull</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>DiskError</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>OutAlarm</source>
        <translation>外部报警</translation>
    </message>
</context>
<context>
    <name>EventGradeWidget</name>
    <message>
        <location filename="../../src/event/EventGradeWidget.cpp" line="+12"/>
        <source>alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>important</source>
        <translation>重要</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>normal</source>
        <translation>一般</translation>
    </message>
</context>
<context>
    <name>EventPlanManage</name>
    <message>
        <location filename="../../src/plan/AlarmTypeNames.cpp" line="+18"/>
        <source>N/A</source>
        <translation>无</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video Loss</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Detect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video Block</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out Alarm</source>
        <translation>外部报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Paste</source>
        <translation>ATM贴条</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Face</source>
        <translation>ATM人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Panel Block</source>
        <translation>ATM面板遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Face Block</source>
        <translation>ATM人脸遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Panel NO Video</source>
        <translation>ATM面板无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM FACE NO Video</source>
        <translation>ATM人脸无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Face</source>
        <translation>ATM异常人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Long Time</source>
        <translation>ATM长时间逗留</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Keyboard</source>
        <translation>ATM键盘异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Card Region</source>
        <translation>ATM插卡区异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Shield</source>
        <translation>ATM防护罩异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Gpi</source>
        <translation>ATM开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM NetGpi</source>
        <translation>ATM网络开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Multi People</source>
        <translation>自助银行多人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Baggage</source>
        <translation>自助银行遗留物</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Lingering</source>
        <translation>自助银行徘徊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB LieDown</source>
        <translation>自助银行倒地</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Gathering</source>
        <translation>自助银行聚集</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB No Video</source>
        <translation>自助银行无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB ABNormal</source>
        <translation>自助银行异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Except Bright</source>
        <translation>自助银行亮度异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Camera Block</source>
        <translation>自助银行摄像机遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Except Color</source>
        <translation>自助银行偏色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Camera ABlur</source>
        <translation>自助银行图像模糊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Camera Noise</source>
        <translation>自助银行图像噪声</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Active Invalid</source>
        <translation>自助银行分析失效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Room No Video</source>
        <translation>自助银行室内无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Gpi</source>
        <translation>自助银行开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB SUSTRAILING</source>
        <translation>自助银行尾随</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB NetGpi</source>
        <translation>自助银行网络开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face Unknown</source>
        <translation>陌生人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face Known</source>
        <translation>已知人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face Analy No Video</source>
        <translation>人脸分析无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face Panorame No Video</source>
        <translation>人脸全景无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face Gpi</source>
        <translation>人脸开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face NetGpi</source>
        <translation>人脸网络开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate Unknown</source>
        <translation>未知车牌</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate Known</source>
        <translation>已知车牌</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate Gpi</source>
        <translation>车牌开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate NetGpi</source>
        <translation>车牌网络开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>StaffCount In</source>
        <translation>人数统计进入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>StaffCount Out</source>
        <translation>人数统计离开</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>StaffCount Multiuser</source>
        <translation>人数统计多人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>StaffCount Gpi</source>
        <translation>人数统计开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Forwarde Cross</source>
        <translation>行为分析正向越线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Reverse Cross</source>
        <translation>行为分析反向越线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Forward Touch</source>
        <translation>行为分析正向触线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS REVERSE Touch</source>
        <translation>行为分析反向触线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Cross Twoline</source>
        <translation>行为分析双线穿越</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Enter Area</source>
        <translation>行为分析进入区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Leave Area</source>
        <translation>行为分析离开区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Touch Area</source>
        <translation>行为分析触碰区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Longer Area</source>
        <translation>行为分析区域滞留</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Appear Area</source>
        <translation>行为分析区域出现</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Disappear Area</source>
        <translation>行为分析区域消失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Object Move</source>
        <translation>行为分析物品搬移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS No Video</source>
        <translation>行为分析无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS ABNormal</source>
        <translation>行为分析异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Gpi</source>
        <translation>行为分析开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS LEGACY</source>
        <translation>行为分析物品遗留</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS DENSITY</source>
        <translation>行为分析人员密度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS TRAFFIC</source>
        <translation>行为分析交通流量</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS RETROGRADE</source>
        <translation>行为分析逆行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS NETGPI</source>
        <translation>行为分析网络开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk Full</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk Error</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device Offline</source>
        <translation>设备离线</translation>
    </message>
</context>
<context>
    <name>EventPlayWidget</name>
    <message>
        <location filename="../../src/event/EventPlayWidget.cpp" line="+36"/>
        <location line="+1"/>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+1"/>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>EventViewWidget</name>
    <message>
        <location filename="../../src/event/EventViewWidget.cpp" line="+167"/>
        <source>Total</source>
        <translation>总数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Important</source>
        <translation>重要</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <translation>一般</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>ExportFileDialog</name>
    <message>
        <location filename="../../src/widgets/ExportFileDialog.cpp" line="+67"/>
        <location line="+8"/>
        <location line="+5"/>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>%1 is one of the client&apos;s own files; choose another file.</source>
        <translation>%1 是客户端自身的文件，请选择其他文件。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The folder of %1 does not exist.</source>
        <translation>%1 所在的文件夹不存在。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
</context>
<context>
    <name>ExportWidget</name>
    <message>
        <location filename="../../src/event/ExportWidget.cpp" line="+20"/>
        <source>Browser</source>
        <translation>浏览</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Select a directory</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image Files(*.jpg *.bmp *.png)</source>
        <translation>图片文件(*.jpg *.bmp *.png)</translation>
    </message>
</context>
<context>
    <name>FileConfigWidget</name>
    <message>
        <location filename="../../src/admin/FileConfigWidget.cpp" line="+31"/>
        <source>videoBlocked:</source>
        <translation>视频遮挡：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>motionDeteced:</source>
        <translation>移动侦测：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>videoLost:</source>
        <translation>视频丢失：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>lineBreak:</source>
        <translation>越界：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>zoneBreak:</source>
        <translation>区域入侵：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>faceDetect</source>
        <translation>人脸检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>diskError:</source>
        <translation>磁盘错误：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>outAlarm:</source>
        <translation>外部报警：</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>capturePath:</source>
        <translation>抓图路径：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>recordPath:</source>
        <translation>录像路径：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>downloadPath:</source>
        <translation>下载路径：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>configPath:</source>
        <translation>配置路径：</translation>
    </message>
    <message>
        <location line="+112"/>
        <source>Alarm Sound</source>
        <translation>报警声音</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File KeepPath</source>
        <translation>文件保存路径</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+1"/>
        <source>Play</source>
        <translation>试听</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Browser</source>
        <translation>浏览</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reset</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Select a directory</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select a wav file!</source>
        <translation>选择 wav 文件！</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>These folders cannot be created or written: %1</source>
        <translation>以下目录无法创建或写入：%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>These alarm sounds are no WAV files that can be played: %1</source>
        <translation>以下报警声音不是可以播放的 WAV 文件：%1</translation>
    </message>
</context>
<context>
    <name>FinishedOperatorWidget</name>
    <message>
        <location filename="../../src/playback/DownloadFinishedWidget.cpp" line="-255"/>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>GridMenuRules</name>
    <message>
        <location filename="../../src/videogrid/GridMenuRules.cpp" line="+16"/>
        <source>Stop All Play</source>
        <translation>停止全部播放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop Current Play</source>
        <translation>停止当前播放</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+49"/>
        <source>Switch to Main Stream</source>
        <translation>切换到主码流</translation>
    </message>
    <message>
        <location line="-48"/>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Instant Playback</source>
        <translation>即时回放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open Platform </source>
        <translation>打开云台 </translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+24"/>
        <location line="+16"/>
        <source>Open Electronic Amplification </source>
        <translation>打开电子放大 </translation>
    </message>
    <message>
        <location line="-39"/>
        <location line="+16"/>
        <source>Open Talkback</source>
        <translation>打开对讲</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Close Talkback</source>
        <translation>关闭对讲</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Close Playback</source>
        <translation>关闭回放</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Open Playback</source>
        <translation>打开回放</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close Record</source>
        <translation>关闭录像</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Open Record</source>
        <translation>打开录像</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close Electronic Amplification </source>
        <translation>关闭电子放大 </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Switch to Sub Stream</source>
        <translation>切换到子码流</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Quit Fullscreen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fullscreen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Close Platform</source>
        <translation>关闭云台</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open Platform</source>
        <translation>打开云台</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Close Vedio</source>
        <translation>关闭视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close All Vedio</source>
        <translation>关闭全部视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel Bind</source>
        <translation>取消绑定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel All Bind</source>
        <translation>取消全部绑定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change Stream</source>
        <translation>切换码流</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Change to Sub Stream</source>
        <translation>切换到子码流</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Change to Main Stream</source>
        <translation>切换到主码流</translation>
    </message>
</context>
<context>
    <name>GroupManageTable</name>
    <message>
        <location filename="../../src/resource/GroupManageTable.cpp" line="+69"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Belong to the device</source>
        <translation>所属设备</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Position Name</source>
        <translation>位置名称</translation>
    </message>
</context>
<context>
    <name>GroupSetWidget</name>
    <message>
        <location filename="../../src/resource/GroupSetWidget.cpp" line="+77"/>
        <source>Group name: </source>
        <translation>分组名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>Alarm</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The key can&apos;t be NULL!</source>
        <translation>关键字不能为空！</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Empty name!</source>
        <translation>名称为空！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The group name is empty!</source>
        <translation>分组名称为空！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Empty group!</source>
        <translation>分组为空！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The group is empty!</source>
        <translation>分组为空！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Repeat!</source>
        <translation>重复！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The group name is repeated!</source>
        <translation>分组名称重复！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The group could not be saved, nothing was changed!</source>
        <translation>分组未能保存，未作任何更改！</translation>
    </message>
</context>
<context>
    <name>GroupView</name>
    <message>
        <location filename="../../src/resource/GroupView.cpp" line="+25"/>
        <location line="+55"/>
        <source>Group</source>
        <translation>分组</translation>
    </message>
    <message>
        <location line="-37"/>
        <location line="+1"/>
        <location line="+37"/>
        <source>Add group</source>
        <translation>添加分组</translation>
    </message>
    <message>
        <location line="-36"/>
        <location line="+1"/>
        <location line="+36"/>
        <source>Delete group</source>
        <translation>删除分组</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Group_</source>
        <translation>分组_</translation>
    </message>
    <message>
        <location line="+22"/>
        <location line="+4"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Delete group, really?</source>
        <translation>确定删除分组吗？</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Delete group &quot;%1&quot;, really?</source>
        <translation>确定删除分组“%1”吗？</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The group could not be deleted!</source>
        <translation>分组未能删除！</translation>
    </message>
</context>
<context>
    <name>GuestEditWindow</name>
    <message>
        <location filename="../../src/visitor/GuestEditWindow.cpp" line="+83"/>
        <source>Add Guest</source>
        <translation>添加人员</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Name:</source>
        <translation>姓名:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Gender:</source>
        <translation>性别:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Organization:</source>
        <translation>组织:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please Select</source>
        <translation>请选择</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cred:</source>
        <translation>证件:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ID Card</source>
        <translation>身份证</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Passport</source>
        <translation>护照</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Driver&apos;s license</source>
        <translation>驾驶证</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Number:</source>
        <translation>号码:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Unit:</source>
        <translation>单位:</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Picinfo:</source>
        <translation>照片:</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+199"/>
        <source>Take Pic</source>
        <translation>抓拍</translation>
    </message>
    <message>
        <location line="-186"/>
        <source>Save and Continue</source>
        <translation>保存并继续</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+117"/>
        <source>Add Blacklisted Person</source>
        <translation>添加黑名单人员</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Black Person</source>
        <translation>黑名单人员</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>recing</source>
        <translation>识别中</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>picture load fail!</source>
        <translation>图片加载失败!</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Feature is too long!</source>
        <translation>特征值过长！</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Recognition Successfull!</source>
        <translation>识别成功!</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Name is empty!</source>
        <translation>姓名为空!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Number is empty!</source>
        <translation>号码为空!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unit is empty!</source>
        <translation>单位为空!</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+12"/>
        <source>Organization is empty!</source>
        <translation>组织为空!</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Feature is empty!</source>
        <translation>特征为空!</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>The photo could not be written!</source>
        <translation>照片无法写入！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The person could not be stored!</source>
        <translation>人员保存失败!</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The face library did not answer: the person was not added!</source>
        <translation>人脸库未应答：人员未添加！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The face library refused the face: the person was not added!</source>
        <translation>人脸库拒绝了该人脸：人员未添加！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Add Successfull!</source>
        <translation>添加成功!</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>GuestInfoWindow</name>
    <message>
        <location filename="../../src/visitor/GuestInfoWindow.cpp" line="+28"/>
        <source>Organization</source>
        <translation>组织</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+1"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Name:</source>
        <translation>姓名:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Gender:</source>
        <translation>性别:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ID:</source>
        <translation>证件号:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Advanced Search</source>
        <translation>高级搜索</translation>
    </message>
</context>
<context>
    <name>GuestTable</name>
    <message>
        <location filename="../../src/visitor/GuestTable.cpp" line="+32"/>
        <source>No.</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Gender</source>
        <translation>性别</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ID</source>
        <translation>证件号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Note</source>
        <translation>备注</translation>
    </message>
    <message>
        <location line="+123"/>
        <source>Delete &quot;%1&quot;?</source>
        <translation>删除“%1”？</translation>
    </message>
    <message>
        <location filename="../../src/visitor/GuestInfoWindow.cpp" line="+53"/>
        <location filename="../../src/visitor/GuestTable.cpp" line="-65"/>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <location line="-1"/>
        <location filename="../../src/visitor/GuestTable.cpp" line="+0"/>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <location filename="../../src/visitor/GuestTable.cpp" line="+65"/>
        <location line="+33"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Del</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Look Pic</source>
        <translation>查看照片</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No select!</source>
        <translation>未选中!</translation>
    </message>
</context>
<context>
    <name>HCalendarWidget</name>
    <message>
        <location filename="../../src/shell/HCalendarWidget.cpp" line="+55"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>HasManageDeviceWidget</name>
    <message>
        <location filename="../../src/resource/HasManageDeviceWidget.cpp" line="+114"/>
        <source>Managed Devices</source>
        <translation>已添加设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Del Device</source>
        <translation>删除设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add Device</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+160"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location line="-129"/>
        <location line="+4"/>
        <location line="+35"/>
        <location line="+6"/>
        <location line="+38"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="-83"/>
        <source>Please close the Planview first!</source>
        <translation>请先关闭预案视图！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Please close the Planevent first!</source>
        <translation>请先关闭报警预案！</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Delete the device &quot;%1&quot;?</source>
        <translation>删除设备&quot;%1&quot;？</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+38"/>
        <source>The device could not be deleted!</source>
        <translation>设备未能删除！</translation>
    </message>
    <message numerus="yes">
        <location line="-19"/>
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 及另外 %n 台</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Delete the %n selected devices: %1?</source>
        <translation>
            <numerusform>删除所选的 %n 台设备：%1？</numerusform>
        </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No Device</source>
        <translation>没有设备</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No device is selected,please select again !</source>
        <translation>未选择设备，请重新选择！</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+30"/>
        <location line="+7"/>
        <source>Alarm</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>The key can&apos;t be NULL!</source>
        <translation>关键字不能为空！</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No match record!</source>
        <translation>没有匹配的记录！</translation>
    </message>
</context>
<context>
    <name>HaveChosenPointTable</name>
    <message>
        <location filename="../../src/plan/HaveChosenPointTable.cpp" line="+31"/>
        <source>Selected</source>
        <translation>已选</translation>
    </message>
    <message>
        <location line="+61"/>
        <location line="+24"/>
        <location line="+52"/>
        <location line="+4"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-80"/>
        <source>More than 12!</source>
        <translation>超过12个！</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+28"/>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="-28"/>
        <location line="+28"/>
        <source>Please select an event type!</source>
        <translation>请选择事件类型！</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Channel already exists!</source>
        <translation>通道已存在！</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Please set an event type first!</source>
        <translation>请先设置事件类型！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Please select some channel!</source>
        <translation>请选择通道！</translation>
    </message>
</context>
<context>
    <name>HeldMatches</name>
    <message numerus="yes">
        <location filename="../../src/visitor/HeldMatches.cpp" line="+56"/>
        <source>%1 (%n times)</source>
        <translation>
            <numerusform>%1（%n 次）</numerusform>
        </translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The visit of %1 could not be recorded!</source>
        <translation>%1 的来访记录无法保存！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The door stayed shut for %1: %2.</source>
        <translation>门未为 %1 打开：%2。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The door may not have opened for %1: %2.</source>
        <translation>门可能未为 %1 打开：%2。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>while a release form was open after a blacklisted person had been shown</source>
        <translation>放行表单打开期间曾出现黑名单人员时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>while a refusal was being entered</source>
        <translation>登记拒绝通行期间</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>while the door&apos;s device was offline</source>
        <translation>门禁设备离线期间</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>when the door&apos;s device did not take the switch-on</source>
        <translation>门禁设备未接收开门指令时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>when the door&apos;s device did not confirm the switch-on</source>
        <translation>门的设备未确认开门指令时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>when the link to the door&apos;s device was lost after the switch-on</source>
        <translation>开门指令发出后与门的设备的连接丢失时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>when the visit could not be recorded</source>
        <translation>来访无法记录时</translation>
    </message>
</context>
<context>
    <name>HistoryWidget</name>
    <message>
        <location filename="../../src/event/HistoryWidget.cpp" line="+137"/>
        <location line="+44"/>
        <source>Select an item, please!</source>
        <translation>请选择一项！</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+44"/>
        <location line="+3"/>
        <location line="+11"/>
        <location line="+3"/>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Delete it, really?</source>
        <translation>确定删除吗？</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>no item, retry later!</source>
        <translation>没有记录，请稍后再试！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Clear all histories, really?</source>
        <translation>确定清空全部历史吗？</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>delete item</source>
        <translation>删除此项</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>delete all items</source>
        <translation>删除全部</translation>
    </message>
</context>
<context>
    <name>KeepOperatorWidget</name>
    <message>
        <location filename="../../src/playback/KeepOperatorWidget.cpp" line="+16"/>
        <location line="+1"/>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Open</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>LanguageManage</name>
    <message>
        <location filename="../../src/shell/LanguageManage.cpp" line="+60"/>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Language failed to load!</source>
        <translation>语言加载失败！</translation>
    </message>
</context>
<context>
    <name>LayoutLabel</name>
    <message>
        <location filename="../../src/event/EventChannelText.cpp" line="-16"/>
        <source>channel not exists!</source>
        <translation>通道不存在！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>out alarm port-%1</source>
        <translation>报警输出端口-%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>out alarm net port-%1</source>
        <translation>网络报警输出端口-%1</translation>
    </message>
    <message>
        <location filename="../../src/event/EventTypeTexts.cpp" line="-193"/>
        <source>Atm paste</source>
        <translation>ATM贴条</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm face</source>
        <translation>ATM人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm panel block</source>
        <translation>ATM面板遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm face block</source>
        <translation>ATM人脸遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm panel no video</source>
        <translation>ATM面板无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm face no video</source>
        <translation>ATM人脸无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm except face</source>
        <translation>ATM异常人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm long time</source>
        <translation>ATM长时间停留</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm except keyboard</source>
        <translation>ATM键盘异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm except card region</source>
        <translation>ATM插卡区异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm except shield</source>
        <translation>ATM防护罩异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm gpi</source>
        <translation>ATM开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+20"/>
        <location line="+23"/>
        <location line="+9"/>
        <location line="+7"/>
        <source>Net gpi</source>
        <translation>网络开关量报警</translation>
    </message>
    <message>
        <location line="-55"/>
        <source>Ssb multipeople</source>
        <translation>自助银行多人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb baggage</source>
        <translation>自助银行遗留物</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb lingering</source>
        <translation>自助银行徘徊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb lie down</source>
        <translation>自助银行倒地</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb gathering</source>
        <translation>自助银行聚集</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb no video</source>
        <translation>自助银行无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb camera abnormal</source>
        <translation>自助银行摄像机异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb except bright</source>
        <translation>自助银行亮度异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb camera blocked</source>
        <translation>自助银行摄像机遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb except color</source>
        <translation>自助银行偏色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb camera blur</source>
        <translation>自助银行图像模糊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb camera noise</source>
        <translation>自助银行图像噪声</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb active invalid</source>
        <translation>自助银行检测失效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb room no video</source>
        <translation>自助银行加钞间无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb gpi</source>
        <translation>自助银行开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sustrailing</source>
        <translation>尾随</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Bzs forward cross</source>
        <translation>正向越线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs reverse cross</source>
        <translation>反向越线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs forward touch</source>
        <translation>正向触线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs reverse touch</source>
        <translation>反向触线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs cross two line</source>
        <translation>跨越双线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs enter area</source>
        <translation>进入区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs leave area</source>
        <translation>离开区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs touch area</source>
        <translation>触碰区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs linger area</source>
        <translation>区域徘徊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs appear area</source>
        <translation>区域出现</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs disappear area</source>
        <translation>区域消失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs obj move</source>
        <translation>物体移动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs no video</source>
        <translation>周界无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs abnormal</source>
        <translation>周界异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs gpi</source>
        <translation>周界开关量报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Legacy</source>
        <translation>遗留物</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Density</source>
        <translation>密度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Traffic</source>
        <translation>流量</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Retrograde</source>
        <translation>逆行</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Face unknown</source>
        <translation>陌生人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face known</source>
        <translation>已知人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face analy no video</source>
        <translation>人脸分析无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face panorame no video</source>
        <translation>人脸全景无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face gpi</source>
        <translation>人脸开关量报警</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Plate unknown</source>
        <translation>未知车牌</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate known</source>
        <translation>已知车牌</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate gpi</source>
        <translation>车牌开关量报警</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Staffcount in</source>
        <translation>人数统计进入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Staffcount out</source>
        <translation>人数统计离开</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Staffcount multi user</source>
        <translation>人数统计多人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Staffcount gpi</source>
        <translation>人数统计开关量报警</translation>
    </message>
    <message>
        <location line="+105"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>video lost</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>video block</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>motion detect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>disk full</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>disk error</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>out alarm</source>
        <translation>外部报警</translation>
    </message>
</context>
<context>
    <name>LeftEventListWidget</name>
    <message>
        <location filename="../../src/event/EventExport.cpp" line="+39"/>
        <source>Order</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="+117"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="+0"/>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="+1"/>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>The workbook could not be written.</source>
        <translation>工作簿写入失败。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot write the file %1.</source>
        <translation>无法写入文件 %1。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The export was cancelled.</source>
        <translation>导出已取消。</translation>
    </message>
    <message>
        <location line="+104"/>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="+19"/>
        <source>out alarm port-%1</source>
        <translation>报警输出端口-%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="+2"/>
        <source>out alarm net port-%1</source>
        <translation>网络报警输出端口-%1</translation>
    </message>
    <message>
        <location filename="../../src/event/EventTableTexts.cpp" line="+42"/>
        <location line="+10"/>
        <source>Unalarm</source>
        <translation>未处理</translation>
    </message>
    <message>
        <location filename="../../src/event/EventExport.cpp" line="+33"/>
        <source>The alarm store cannot be read.</source>
        <translation>无法读取报警数据库。</translation>
    </message>
    <message>
        <location filename="../../src/event/EventTableTexts.cpp" line="-42"/>
        <source>VideoLost</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>VideoBlock</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MotionDetect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DiskFull</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DiskError</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OutAlarm</source>
        <translation>外部报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atm</source>
        <translation>ATM</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ssb</source>
        <translation>自助银行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bzs</source>
        <translation>周界</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face</source>
        <translation>人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate</source>
        <translation>车牌</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Important</source>
        <translation>重要</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <translation>一般</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+10"/>
        <source>BeAlarm</source>
        <translation>确认报警</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Handled</source>
        <translation>已处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignored</source>
        <translation>已忽略</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Handle</source>
        <translation>处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="-22"/>
        <source>No</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Category</source>
        <translation>级别</translation>
    </message>
    <message>
        <location filename="../../src/event/EventExport.cpp" line="-125"/>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="+1"/>
        <source>Opinion</source>
        <translation>处理意见</translation>
    </message>
    <message>
        <location filename="../../src/event/LeftEventListWidget.cpp" line="+0"/>
        <location line="+71"/>
        <source>Favorite</source>
        <translation>收藏</translation>
    </message>
    <message>
        <location line="-54"/>
        <location line="+230"/>
        <source>Chan deleted</source>
        <translation>通道已删除</translation>
    </message>
    <message>
        <location line="+317"/>
        <location line="+2"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Succeed to export!</source>
        <translation>导出成功！</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+28"/>
        <source>Exporting events...</source>
        <translation>正在导出事件……</translation>
    </message>
    <message>
        <location line="-28"/>
        <location line="+28"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 events written</source>
        <translation>已写入 %1 条事件</translation>
    </message>
</context>
<context>
    <name>LeftLogListWidget</name>
    <message>
        <location filename="../../src/event/LeftLogListWidget.cpp" line="+71"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../../src/event/LogExport.cpp" line="+37"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <location line="+251"/>
        <source>Exporting logs...</source>
        <translation>正在导出日志...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 of %2 entries written</source>
        <translation>已写入 %1 / %2 条</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Succeed to export!</source>
        <translation>导出成功！</translation>
    </message>
    <message>
        <location filename="../../src/event/LogExport.cpp" line="+0"/>
        <source>Order</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Log detail</source>
        <translation>日志详情</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>The workbook could not be written.</source>
        <translation>工作簿写入失败。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot write the file %1.</source>
        <translation>无法写入文件 %1。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The export was cancelled.</source>
        <translation>导出已取消。</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>User Login</source>
        <translation>用户登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>User Logout</source>
        <translation>用户注销</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shutdown</source>
        <translation>退出程序</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video Download</source>
        <translation>录像下载</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PTZ Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plan Config</source>
        <translation>预案配置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The log store cannot be read.</source>
        <translation>无法读取日志库。</translation>
    </message>
</context>
<context>
    <name>LeftTopNameWidget</name>
    <message>
        <location filename="../../src/playback/LeftTopNameWidget.cpp" line="+17"/>
        <location line="+7"/>
        <source>channel</source>
        <translation>通道</translation>
    </message>
</context>
<context>
    <name>LeftWindowWidget</name>
    <message>
        <location filename="../../src/playback/LeftWindowWidget.cpp" line="+48"/>
        <source>channel not exists!</source>
        <translation>通道不存在！</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>window</source>
        <translation>窗口</translation>
    </message>
</context>
<context>
    <name>LinkageSetTable</name>
    <message>
        <location filename="../../src/plan/LinkageSetTable.cpp" line="+11"/>
        <source>LinkChannel</source>
        <translation>联动通道</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>LinkageSetTableWidget</name>
    <message>
        <location filename="../../src/plan/LinkageSetTableWidget.cpp" line="+44"/>
        <source>Enable Live</source>
        <translation>启用实时</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Enable Record</source>
        <translation>启用录像</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>More than 16!</source>
        <translation>超过16个！</translation>
    </message>
</context>
<context>
    <name>LinkageSetTreeWidget</name>
    <message>
        <location filename="../../src/plan/LinkageSetTreeWidget.cpp" line="+14"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>LinkageSetWidget</name>
    <message>
        <location filename="../../src/plan/LinkageSetWidget.cpp" line="+16"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous</source>
        <translation>上一步</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Link Channel</source>
        <translation>联动通道</translation>
    </message>
</context>
<context>
    <name>LiveMediaCommands</name>
    <message>
        <location filename="../../src/videogrid/LiveMediaCommands.cpp" line="+86"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Record failed: the record folder %1 cannot be written!</source>
        <translation>录像失败：录像文件夹 %1 无法写入！</translation>
    </message>
    <message>
        <location line="+185"/>
        <source>The Talkback is already open, can&apos;t turn on the talk,Please shut off the original voice intercom!</source>
        <translation>对讲已打开，无法开启对讲，请先关闭原有的语音对讲！</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>The Talkback is already open, can&apos;t turn on the talk,                           Please shut off the original voice intercom!</source>
        <translation>对讲已打开，无法开启对讲，请先关闭原有的语音对讲！</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>The Talkback is already open, can&apos;t turn on the audio!</source>
        <translation>对讲已打开，无法开启音频！</translation>
    </message>
</context>
<context>
    <name>LocalFilesModel</name>
    <message>
        <location filename="../../src/playback/LocalFilesModel.cpp" line="+49"/>
        <source>Video</source>
        <translation>录像</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Size(KB)</source>
        <translation>大小(KB)</translation>
    </message>
</context>
<context>
    <name>LocalInfoWidget</name>
    <message>
        <location filename="../../src/playback/LocalInfoWidget.cpp" line="+95"/>
        <location line="+64"/>
        <source>Notice Title</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-64"/>
        <source>No find any local file!!!</source>
        <translation>未找到任何本地文件！</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Select a record,please!</source>
        <translation>请选择一条记录！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File is not exists!</source>
        <translation>文件不存在！</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Save video</source>
        <translation>保存录像</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save Video Files (*.dav)</source>
        <translation>录像文件 (*.dav)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save picture</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Capture Files (*.jpg)</source>
        <translation>抓图文件 (*.jpg)</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+5"/>
        <source>File Saveas</source>
        <translation>文件另存为</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>A file cannot be saved over itself.</source>
        <translation>文件不能另存到它自身。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 已存在，是否替换？</translation>
    </message>
</context>
<context>
    <name>LocalVideoWidget</name>
    <message>
        <location filename="../../src/playback/LocalVideoWidget.cpp" line="+110"/>
        <source>Org Tree</source>
        <translation>组织树</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>View List</source>
        <translation>视图列表</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Begin Time:</source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>End Time:</source>
        <translation>结束时间：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video</source>
        <translation>录像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Down</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <location filename="../../src/shell/LoginWindow.cpp" line="+173"/>
        <source>UserName: </source>
        <translation>用户名：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PassWord: </source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keep Password</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+12"/>
        <location line="+19"/>
        <source>Auto Login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <location line="-28"/>
        <location line="+176"/>
        <source>ACCOUNT</source>
        <translation>账号</translation>
    </message>
    <message>
        <location line="-175"/>
        <location line="+159"/>
        <location line="+19"/>
        <source>PASSWORD</source>
        <translation>密码</translation>
    </message>
    <message>
        <location line="-177"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+82"/>
        <source>LOGGING</source>
        <translation>正在登录…</translation>
    </message>
    <message>
        <location line="-80"/>
        <location line="+65"/>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+33"/>
        <source>Alarm</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="-33"/>
        <location line="+33"/>
        <source>User name can not be empty!</source>
        <translation>用户名不能为空！</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+5"/>
        <location line="+3"/>
        <location line="+3"/>
        <location line="+6"/>
        <location line="+5"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-26"/>
        <source>User name is too long, at most %1 bytes are allowed!</source>
        <translation>用户名过长，最多允许 %1 个字节！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>PassWord is too long, at most %1 bytes are allowed!</source>
        <translation>密码过长，最多允许 %1 个字节！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Please set a password for the first user!</source>
        <translation>请为首个用户设置密码！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The user database can not be read, login is not possible!</source>
        <translation>无法读取用户数据库，不能登录！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>UserName is invalid!</source>
        <translation>用户名无效！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>PassWord is invalid!</source>
        <translation>密码错误！</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Username</source>
        <translation>用户名</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <location line="-330"/>
        <source>Video Surveillance Client</source>
        <translation>视频监控客户端</translation>
    </message>
    <message>
        <location line="+283"/>
        <source>Can&apos;t contains special characters!</source>
        <translation>不能包含特殊字符！</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../src/shell/MainWindow.cpp" line="+90"/>
        <location line="+7"/>
        <location line="+303"/>
        <location line="+98"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-384"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Has no enough right!</source>
        <translation>没有足够的权限!</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>Loading Database...</source>
        <translation>正在加载数据库...</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Create RealMonitorWidget</source>
        <translation>正在创建实时监控</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Create EventCenter</source>
        <translation>正在创建事件中心</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Create QueryRecordWidget</source>
        <translation>正在创建录像回放</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Create EventDealwithMainWidget</source>
        <translation>正在创建事件处理</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Create ResourceManege</source>
        <translation>正在创建资源管理</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Create EMap</source>
        <translation>正在创建电子地图</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Create UserManagerTabWidget</source>
        <translation>正在创建用户管理</translation>
    </message>
    <message>
        <location line="+101"/>
        <source>These folders can not be created, choose others in the file settings:
%1</source>
        <translation>无法创建以下文件夹，请在文件配置中另选文件夹:
%1</translation>
    </message>
    <message>
        <location line="-13"/>
        <source>%1 is damaged: %2</source>
        <translation>%1 已损坏：%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 can not be opened: %2</source>
        <translation>%1 无法打开：%2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>These files are left unused and nothing is written into them; what they hold is missing until they are repaired or replaced:
%1</source>
        <translation>以下文件未被使用，也不会向其中写入任何内容；在修复或替换之前，其中的数据不可用：
%1</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Logout current user?</source>
        <translation>注销当前用户?</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Are you sure you want to lock the screen?</source>
        <translation>确定要锁定屏幕吗?</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Exit the program?</source>
        <translation>退出程序?</translation>
    </message>
    <message>
        <location filename="../../src/shell/MainWindowCreation.cpp" line="+151"/>
        <source>Monitor 1</source>
        <translation>监控1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Monitor 2</source>
        <translation>监控2</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Monitor 3</source>
        <translation>监控3</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Monitor 4</source>
        <translation>监控4</translation>
    </message>
    <message>
        <location filename="../../src/shell/MainWindowPages.cpp" line="+124"/>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No Right Emap!</source>
        <translation>没有电子地图权限!</translation>
    </message>
    <message>
        <location filename="../../src/shell/MainWindowTours.cpp" line="+32"/>
        <source>No selected view!</source>
        <translation>未选择预案!</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please select a planview!</source>
        <translation>请选择一个预案!</translation>
    </message>
    <message>
        <location filename="../../src/shell/MainWindow.cpp" line="-6"/>
        <source>The user&apos;s manual could not be opened: %1</source>
        <translation>无法打开用户手册：%1</translation>
    </message>
</context>
<context>
    <name>ManageDeviceTable</name>
    <message>
        <location filename="../../src/resource/ManageDeviceTable.cpp" line="+30"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Style</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operate</source>
        <translation>操作</translation>
    </message>
    <message>
        <location line="+283"/>
        <source>encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>decoder</source>
        <translation>解码器</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Up and Down choose a device, Left and Right choose its tick box, Delete, Modify or Operate, and Space or Enter presses it.</source>
        <translation>上下键选择设备，左右键选择其勾选框、删除、修改或操作，空格键或回车键执行。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Added devices</source>
        <translation>已添加设备</translation>
    </message>
    <message>
        <location filename="../../src/resource/DeviceStatusTexts.cpp" line="+14"/>
        <source>Offline/Wrong user</source>
        <translation>离线/用户错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Offline/Wrong passwd</source>
        <translation>离线/密码错误</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Offline/Timeout</source>
        <translation>离线/超时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline/Device is locked</source>
        <translation>离线/设备已锁定</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline/Join the blacklist</source>
        <translation>离线/已加入黑名单</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline/System busy</source>
        <translation>离线/系统繁忙</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
</context>
<context>
    <name>ManualWindow</name>
    <message>
        <location filename="../../src/shell/ManualWindow.cpp" line="+26"/>
        <location line="+85"/>
        <source>User&apos;s manual</source>
        <translation>用户手册</translation>
    </message>
</context>
<context>
    <name>MatchResultWidget</name>
    <message>
        <location filename="../../src/visitor/RegistrationPanels.cpp" line="+278"/>
        <source>Match result:</source>
        <translation>比对结果:</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>ID</source>
        <translation>身份证</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Passport</source>
        <translation>护照</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>License</source>
        <translation>驾驶证</translation>
    </message>
</context>
<context>
    <name>ModifyCruisePoint</name>
    <message>
        <location filename="../../src/live/ModifyCruisePoint.cpp" line="+47"/>
        <source>Name: </source>
        <translation>名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time: </source>
        <translation>时间：</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The preset point could not be saved!</source>
        <translation>预置点保存失败！</translation>
    </message>
</context>
<context>
    <name>MonitorWidget</name>
    <message>
        <location filename="../../src/live/MonitorWidget.cpp" line="+106"/>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PTZ</source>
        <translation>云台</translation>
    </message>
</context>
<context>
    <name>MsgBox</name>
    <message>
        <location filename="../../src/widgets/MsgBox.cpp" line="+66"/>
        <location line="+1"/>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>remenber</source>
        <translation>记住</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>OnlineDeviceTable</name>
    <message>
        <location filename="../../src/resource/OnlineDeviceTable.cpp" line="+83"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Style</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The device search got no answer!</source>
        <translation>设备搜索没有应答！</translation>
    </message>
    <message>
        <location line="+118"/>
        <source>No Device</source>
        <translation>没有设备</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No device is selected,please select again !</source>
        <translation>未选择设备，请重新选择！</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+36"/>
        <source>Device Info</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <location line="-35"/>
        <source>There has a same device has been added, please select again !</source>
        <translation>已添加相同的设备，请重新选择！</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>The devices could not be saved, nothing was changed!</source>
        <translation>设备未能保存，未作任何更改！</translation>
    </message>
</context>
<context>
    <name>OnlineDeviceWidget</name>
    <message>
        <location filename="../../src/resource/OnlineDeviceWidget.cpp" line="+65"/>
        <source>Online device</source>
        <translation>在线设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add Selected</source>
        <translation>添加选中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>A device search is running, please try again later!</source>
        <translation>设备搜索正在进行，请稍后再试！</translation>
    </message>
</context>
<context>
    <name>OperationLog</name>
    <message>
        <location filename="../../src/db/OperationLog.cpp" line="+17"/>
        <source>user %1 succeed to login system!</source>
        <translation>用户 %1 登录系统成功！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>user %1 succeed to logout system!</source>
        <translation>用户 %1 注销系统成功！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>user %1 succeed to shutdown the app!</source>
        <translation>用户 %1 关闭程序成功！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>user %1 add new download(%2) task!</source>
        <translation>用户 %1 新建下载任务（%2）！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>user %1 add new preSet point(%2)!</source>
        <translation>用户 %1 新建预置点（%2）！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>user %1 add new plan config(%2)!</source>
        <translation>用户 %1 新建预案配置（%2）！</translation>
    </message>
</context>
<context>
    <name>OperatorGroupButton</name>
    <message>
        <location filename="../../src/resource/ManageDeviceRowDelegate.cpp" line="+49"/>
        <location filename="../../src/widgets/OperatorGroupButton.cpp" line="+27"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../src/widgets/OperatorGroupButton.cpp" line="+1"/>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../src/widgets/OperatorGroupButton.cpp" line="+1"/>
        <source>Operate</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>OperatorToolwidget</name>
    <message>
        <location filename="../../src/playback/OperatorToolwidget.cpp" line="+67"/>
        <source>prev day</source>
        <translation>前一天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>next day</source>
        <translation>后一天</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>ShiftLeft</source>
        <translation>左移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ShiftRight</source>
        <translation>右移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ZoomIn</source>
        <translation>放大</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ZoomOut</source>
        <translation>缩小</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark</source>
        <translation>标记</translation>
    </message>
</context>
<context>
    <name>OptionalPointTree</name>
    <message>
        <location filename="../../src/plan/OptionalPointTree.cpp" line="+13"/>
        <source>Optional</source>
        <translation>可选</translation>
    </message>
</context>
<context>
    <name>OrgTree</name>
    <message>
        <location filename="../../src/visitor/OrgTree.cpp" line="+98"/>
        <location line="+36"/>
        <location line="+5"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-41"/>
        <source>The parent organization no longer exists!</source>
        <translation>上级组织已不存在！</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Delete? The %1 person(s) of this organization will be deleted too.</source>
        <translation>确定删除？该组织的 %1 名人员也将一并删除。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete?</source>
        <translation>确定删除?</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The organization could not be deleted!</source>
        <translation>组织无法删除！</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Add Child Group</source>
        <translation>添加子组织</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Del Group</source>
        <translation>删除组织</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Add Group</source>
        <translation>添加组织</translation>
    </message>
</context>
<context>
    <name>OverView</name>
    <message>
        <location filename="../../src/emap/OverView.cpp" line="+26"/>
        <location line="+1"/>
        <source>Overview</source>
        <translation>鹰眼</translation>
    </message>
</context>
<context>
    <name>PTZTabWidget</name>
    <message>
        <location filename="../../src/live/PTZTabWidget.cpp" line="+10"/>
        <source>Preset point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Navigate</source>
        <translation>巡航</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Assistant</source>
        <translation>辅助</translation>
    </message>
</context>
<context>
    <name>PermissionTree</name>
    <message>
        <location filename="../../src/admin/PermissionTree.cpp" line="+40"/>
        <source>MenuRight</source>
        <translation>菜单权限</translation>
    </message>
    <message>
        <location filename="../../src/admin/MenuRights.cpp" line="+10"/>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>AlarmManage</source>
        <translation>报警管理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LogSearch</source>
        <translation>日志查询</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>TvWall</source>
        <translation>电视墙</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Emap</source>
        <translation>电子地图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DeviceShow</source>
        <translation>设备显示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>DeviceConfig</source>
        <translation>设备配置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PlanConfig</source>
        <translation>预案配置</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>UserManage</source>
        <translation>用户管理</translation>
    </message>
</context>
<context>
    <name>PersonalInfoWidget</name>
    <message>
        <location filename="../../src/visitor/RegistrationPanels.cpp" line="-106"/>
        <source>Name:</source>
        <translation>姓名:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sex:</source>
        <translation>性别:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type:</source>
        <translation>证件:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Company:</source>
        <translation>单位:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Memo:</source>
        <translation>备注:</translation>
    </message>
</context>
<context>
    <name>PictureLimits</name>
    <message>
        <location filename="../../src/widgets/PictureLimits.cpp" line="+74"/>
        <source>The picture is too large decoded, please choose one that takes at most %1 MB in memory (%2 x %2 pixels of 8-bit colour, %2 x %3 of 16-bit)!</source>
        <translation>图片解码后太大，请选择解码后不超过 %1 MB 内存的图片（8 位色 %2 x %2 像素，16 位色 %2 x %3 像素）！</translation>
    </message>
</context>
<context>
    <name>Picwindow</name>
    <message>
        <location filename="../../src/visitor/Picwindow.cpp" line="+21"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>PlanArchive</name>
    <message>
        <location filename="../../src/plan/PlanArchive.cpp" line="+67"/>
        <source>%1 is not a database.</source>
        <translation>%1 不是数据库。</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>%1 is damaged or is not the expected store.</source>
        <translation>%1 已损坏或不是所需的数据库。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1 could not be renamed to %2: %3</source>
        <translation>%1 无法重命名为 %2：%3</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 is one of the client&apos;s own files; choose another file.</source>
        <translation>%1 是客户端自身的文件，请选择其他文件。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>A store changed while it was copied.</source>
        <translation>数据库在复制时发生了变化。</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The file is too short.</source>
        <translation>文件太短。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The file gives a negative size.</source>
        <translation>文件中的大小为负数。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file is shorter than its sizes say.</source>
        <translation>文件比其记录的大小短。</translation>
    </message>
</context>
<context>
    <name>PlanConfigCtrlBar</name>
    <message>
        <location filename="../../src/plan/PlanConfigCtrlBar.cpp" line="+38"/>
        <source>View Plan</source>
        <translation>视图预案</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event Plan</source>
        <translation>事件预案</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete All</source>
        <translation>批量删除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Plan</source>
        <translation>新建预案</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location line="+91"/>
        <location line="+34"/>
        <location line="+4"/>
        <location line="+9"/>
        <location line="+5"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>Please add a plan first!</source>
        <translation>请先添加预案！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Export Event Plan</source>
        <translation>导出事件预案</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Import Event Plan</source>
        <translation>导入事件预案</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Export Failed!</source>
        <translation>导出失败！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Successfully exported the event plan!</source>
        <translation>事件预案导出成功！</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+9"/>
        <source>Import Failed!</source>
        <translation>导入失败！</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>All plans and devices will be replaced by the imported ones. Continue?</source>
        <translation>所有预案和设备将被导入的内容替换，是否继续？</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Successfully imported the event plan!
Now the program will restart</source>
        <translation>事件预案导入成功！
程序将重新启动</translation>
    </message>
</context>
<context>
    <name>PlanConfigTable</name>
    <message>
        <location filename="../../src/plan/PlanConfigTable.cpp" line="+38"/>
        <source>Alarm</source>
        <translation>警报</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Important</source>
        <translation>重要</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Notification</source>
        <translation>通知</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>All</source>
        <translation>全选</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Plan Name</source>
        <translation>预案名称</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Event Level</source>
        <translation>事件级别</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Off/On</source>
        <translation>关/开</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operate</source>
        <translation>操作</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Demo</source>
        <translation>描述</translation>
    </message>
    <message>
        <location line="+118"/>
        <location line="+12"/>
        <location line="+7"/>
        <location line="+17"/>
        <location line="+4"/>
        <location line="+9"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>The plan could not be switched!</source>
        <translation>预案无法切换！</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>OK to delete this item &quot;%1&quot;?</source>
        <translation>确定删除此项“%1”吗？</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The plan could not be deleted!</source>
        <translation>预案无法删除！</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Please select an event plan first!</source>
        <translation>请先选择事件预案！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Are you sure to delete the selected plan?</source>
        <translation>确定删除所选预案吗？</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Some plans could not be deleted!</source>
        <translation>部分预案无法删除！</translation>
    </message>
</context>
<context>
    <name>PlanConfigWidget</name>
    <message>
        <location filename="../../src/planview/PlanConfigWidget.cpp" line="+116"/>
        <location line="+171"/>
        <source>Plan Config</source>
        <translation>预案配置</translation>
    </message>
    <message>
        <location line="-170"/>
        <source>Discard the alarm plan being edited?</source>
        <translation>放弃正在编辑的报警预案吗？</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>View Plan_</source>
        <translation>视图预案_</translation>
    </message>
</context>
<context>
    <name>PlanEvent</name>
    <message>
        <location filename="../../src/plan/PlanEvent.cpp" line="+30"/>
        <source>New Event Plan</source>
        <translation>新建事件预案</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>*Plan Name:</source>
        <translation>*预案名称:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Description:</source>
        <translation>描述:</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Null Name-</source>
        <translation>未命名-</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+4"/>
        <location line="+10"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Please enter a plan name!</source>
        <translation>请输入预案名称！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Event name already exists!</source>
        <translation>事件名称已存在！</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The plan could not be saved!</source>
        <translation>预案无法保存！</translation>
    </message>
</context>
<context>
    <name>PlanEventNavigation</name>
    <message>
        <location filename="../../src/plan/PlanEventNavigation.cpp" line="+11"/>
        <source>Alarm Sources</source>
        <translation>报警源</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Alarm Link</source>
        <translation>报警联动</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Schedule&amp;Ratings</source>
        <translation>布防与级别</translation>
    </message>
</context>
<context>
    <name>PlanEventSelectWidget</name>
    <message>
        <location filename="../../src/plan/PlanAlarmTypes.cpp" line="+10"/>
        <source>N/A</source>
        <translation>无</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video Loss</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video Block</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion Detect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk Full</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk Error</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device Offline</source>
        <translation>设备离线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out Alarm</source>
        <translation>外部报警</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Face Unknown</source>
        <translation>人脸陌生人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face Analy No Video</source>
        <translation>人脸分析无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face Panorame No Video</source>
        <translation>人脸全景无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face NetGpi</source>
        <translation>人脸网络报警输入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate Unknown</source>
        <translation>车牌未知</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate NetGpi</source>
        <translation>车牌网络报警输入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Paste</source>
        <translation>ATM 粘贴</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Face</source>
        <translation>ATM 人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Panel Block</source>
        <translation>ATM 面板遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Face Block</source>
        <translation>ATM 人脸遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Panel NO Video</source>
        <translation>ATM 面板无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM FACE NO Video</source>
        <translation>ATM 人脸无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Face</source>
        <translation>ATM 异常人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Long Time</source>
        <translation>ATM 长时间停留</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Keyboard</source>
        <translation>ATM 键盘异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Card Region</source>
        <translation>ATM 插卡区异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Except Shield</source>
        <translation>ATM 防护罩异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM Gpi</source>
        <translation>ATM 报警输入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM NetGpi</source>
        <translation>ATM 网络报警输入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Multi People</source>
        <translation>自助银行多人</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Baggage</source>
        <translation>自助银行遗留物</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Lingering</source>
        <translation>自助银行徘徊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB LieDown</source>
        <translation>自助银行倒地</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Gathering</source>
        <translation>自助银行聚集</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB No Video</source>
        <translation>自助银行无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB ABNormal</source>
        <translation>自助银行异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Except Bright</source>
        <translation>自助银行亮度异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Camera Block</source>
        <translation>自助银行摄像机遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Except Color</source>
        <translation>自助银行颜色异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Camera ABlur</source>
        <translation>自助银行摄像机模糊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Camera Noise</source>
        <translation>自助银行摄像机噪声</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Active Invalid</source>
        <translation>自助银行激活无效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Room No Video</source>
        <translation>自助银行加钞间无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Room SUSTRAILING</source>
        <translation>自助银行加钞间尾随</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB Gpi</source>
        <translation>自助银行报警输入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB NetGpi</source>
        <translation>自助银行网络报警输入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Forwarde Cross</source>
        <translation>行为分析正向越线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Reverse Cross</source>
        <translation>行为分析反向越线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Cross Twoline</source>
        <translation>行为分析跨越双线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Enter Area</source>
        <translation>行为分析进入区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Leave Area</source>
        <translation>行为分析离开区域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Longer Area</source>
        <translation>行为分析区域逗留</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Appear Area</source>
        <translation>行为分析区域出现</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Disappear Area</source>
        <translation>行为分析区域消失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Object Move</source>
        <translation>行为分析物品移动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS No Video</source>
        <translation>行为分析无视频</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS ABNormal</source>
        <translation>行为分析异常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS Gpi</source>
        <translation>行为分析报警输入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS LEGACY</source>
        <translation>行为分析遗留</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS DENSITY</source>
        <translation>行为分析密度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS TRAFFIC</source>
        <translation>行为分析流量</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS RETROGRADE</source>
        <translation>行为分析逆行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS NETGPI</source>
        <translation>行为分析网络报警输入</translation>
    </message>
    <message>
        <location filename="../../src/plan/PlanEventSelectWidget.cpp" line="+19"/>
        <source>Plaese select event type!</source>
        <translation>请选择事件类型！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Event Type:</source>
        <translation>事件类型:</translation>
    </message>
</context>
<context>
    <name>PlanViewBar</name>
    <message>
        <location filename="../../src/planview/PlanViewBar.cpp" line="+17"/>
        <source>New View Plan</source>
        <translation>新建视图预案</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Plan Name:</source>
        <translation>预案名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>PlanViewIcon</name>
    <message>
        <location filename="../../src/planview/PlanViewIcon.cpp" line="+24"/>
        <source>Enabled</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+1"/>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+51"/>
        <location line="+19"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="-17"/>
        <location line="+15"/>
        <source>Disenable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Delete Planview</source>
        <translation>删除视图预案</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete the planview?</source>
        <translation>删除该视图预案吗？</translation>
    </message>
</context>
<context>
    <name>PlanViewSetRight</name>
    <message>
        <location filename="../../src/planview/PlanViewSetRight.cpp" line="+25"/>
        <source>Org Tree</source>
        <translation>组织树</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Memo</source>
        <translation>备注</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PlanViewSetWidget</name>
    <message>
        <location filename="../../src/planview/PlanViewSetWidget.cpp" line="+84"/>
        <source>Empty planview name</source>
        <translation>视图预案名称为空</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The planview name is empty,
 please input again !</source>
        <translation>视图预案名称为空，
请重新输入！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Repeat planview name</source>
        <translation>视图预案名称重复</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The planview name already exists,
 please input again !</source>
        <translation>视图预案名称已存在，
请重新输入！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Empty bind data</source>
        <translation>无绑定数据</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The planview does not bind any data !</source>
        <translation>该视图预案没有绑定任何数据！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Planview repeat</source>
        <translation>视图预案重复</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>This planview is repeated !</source>
        <translation>该视图预案重复！</translation>
    </message>
    <message>
        <location line="+40"/>
        <location line="+31"/>
        <source>Save Viewer</source>
        <translation>保存视图</translation>
    </message>
    <message>
        <location line="-31"/>
        <location line="+31"/>
        <source>The view plan could not be saved.</source>
        <translation>视图预案未能保存。</translation>
    </message>
</context>
<context>
    <name>PlanViewTable</name>
    <message>
        <location filename="../../src/planview/PlanViewTable.cpp" line="+76"/>
        <location line="+171"/>
        <source>window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Bound video resources</source>
        <translation>绑定的视频资源</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Switching interval(s)</source>
        <translation>切换间隔(秒)</translation>
    </message>
</context>
<context>
    <name>PlanViewWidget</name>
    <message>
        <location filename="../../src/planview/PlanViewWidget.cpp" line="+44"/>
        <source>View name</source>
        <translation>视图名称</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The view plan could not be deleted!</source>
        <translation>视图预案删除失败！</translation>
    </message>
</context>
<context>
    <name>PlanWizard</name>
    <message>
        <location filename="../../src/plan/PlanWizardLook.cpp" line="+30"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure to cancel?</source>
        <translation>确定取消吗？</translation>
    </message>
</context>
<context>
    <name>PlayCtrlBar</name>
    <message>
        <location filename="../../src/playback/PlayCtrlBar.cpp" line="+101"/>
        <source>stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>play</source>
        <translation>播放</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>stepnext</source>
        <translation>单帧</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>speedsub</source>
        <translation>减速</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>speedadd</source>
        <translation>加速</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>sound</source>
        <translation>声音</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>save</source>
        <translation>另存为</translation>
    </message>
</context>
<context>
    <name>PlayFileVideoWidget</name>
    <message>
        <location filename="../../src/playback/PlayFileVideoWidget.cpp" line="+30"/>
        <source>Save video</source>
        <translation>保存录像</translation>
    </message>
    <message>
        <location line="+38"/>
        <location line="+42"/>
        <location line="+113"/>
        <source>File is not exists!</source>
        <translation>文件不存在！</translation>
    </message>
    <message>
        <location line="-155"/>
        <location line="+7"/>
        <location line="+35"/>
        <location line="+113"/>
        <source>Local playback</source>
        <translation>本地回放</translation>
    </message>
    <message>
        <location line="-148"/>
        <source>This file is no recording that can be played.</source>
        <translation>该文件不是可播放的录像文件。</translation>
    </message>
    <message>
        <location line="+153"/>
        <source>Save Video Files (*.dav)</source>
        <translation>录像文件 (*.dav)</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+5"/>
        <source>File Saveas</source>
        <translation>文件另存为</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>A file cannot be saved over itself.</source>
        <translation>文件不能另存到它自身。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 已存在，是否替换？</translation>
    </message>
</context>
<context>
    <name>PlaybackWidget</name>
    <message>
        <location filename="../../src/playback/PlaybackWidget.cpp" line="+146"/>
        <location line="+7"/>
        <source>Device record</source>
        <translation>设备录像</translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+7"/>
        <source>Local record</source>
        <translation>本地录像</translation>
    </message>
    <message>
        <location line="+499"/>
        <source>No channels found!</source>
        <translation>未找到通道！</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+27"/>
        <location line="+375"/>
        <location line="+11"/>
        <location line="+377"/>
        <source>Playback</source>
        <translation>录像回放</translation>
    </message>
    <message>
        <location line="-762"/>
        <source>The time line has rows for windows 1-%1 only: %2 windows of this view plan are not searched.</source>
        <translation>时间轴只有窗口 1-%1 的行：此视图预案中有 %2 个窗口不进行搜索。</translation>
    </message>
    <message>
        <location line="+354"/>
        <location line="+262"/>
        <location filename="../../src/playback/PlaybackWidgetCut.cpp" line="+101"/>
        <location filename="../../src/playback/PlaybackWidgetPickedTime.cpp" line="+63"/>
        <location line="+5"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="-262"/>
        <source>Device is offline already...</source>
        <translation>设备已离线...</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Choose the file to display,please!</source>
        <translation>请选择要播放的文件！</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+387"/>
        <source>File is not exists!</source>
        <translation>文件不存在！</translation>
    </message>
    <message>
        <location line="-377"/>
        <source>File is not a video!</source>
        <translation>文件不是录像！</translation>
    </message>
    <message>
        <location line="+231"/>
        <source>Not playing yet...</source>
        <translation>尚未播放...</translation>
    </message>
    <message>
        <location filename="../../src/playback/PlaybackWidgetPickedTime.cpp" line="-5"/>
        <source>No records exist!</source>
        <translation>没有录像！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No synch target exists!</source>
        <translation>没有同步目标！</translation>
    </message>
    <message>
        <location filename="../../src/playback/PlaybackWidgetCut.cpp" line="-67"/>
        <source>Channel has no records!</source>
        <translation>通道没有录像！</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+19"/>
        <location line="+12"/>
        <location line="+18"/>
        <source>Video cut</source>
        <translation>录像剪辑</translation>
    </message>
    <message>
        <location line="-30"/>
        <source>The cut span is not valid!</source>
        <translation>剪切时间段无效！</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The records found begin at %1 and end at %2: the download keeps %1 - %2. Search again for what was recorded since.</source>
        <translation>找到的录像始于 %1，截止于 %2：下载保留 %1 - %2。如需之后录制的内容，请重新搜索。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The records found begin at %1: the download keeps %1 - %2.</source>
        <translation>找到的录像始于 %1：下载保留 %1 - %2。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The records found end at %1: the download keeps %2 - %1. Search again for what was recorded since.</source>
        <translation>找到的录像截止于 %1：下载保留 %2 - %1。如需之后录制的内容，请重新搜索。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Please select a mark at first!</source>
        <translation>请先选择标记点！</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>No records here!</source>
        <translation>此处没有录像！</translation>
    </message>
</context>
<context>
    <name>PointPatroWidget</name>
    <message>
        <location filename="../../src/live/PointPatroWidget.cpp" line="+33"/>
        <source>path%1</source>
        <translation>路径%1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Stop cruising</source>
        <translation>停止巡航</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start cruising</source>
        <translation>开始巡航</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>Cruising</source>
        <translation>正在巡航</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+35"/>
        <source>The path </source>
        <translation>路径 </translation>
    </message>
    <message>
        <location line="-35"/>
        <location line="+35"/>
        <source> is cruising!</source>
        <translation> 正在巡航！</translation>
    </message>
    <message>
        <location line="-21"/>
        <location line="+17"/>
        <location line="+9"/>
        <source>Preset point blank</source>
        <translation>预置点为空</translation>
    </message>
    <message>
        <location line="-26"/>
        <location line="+17"/>
        <source>This path does not add any preset points!</source>
        <translation>该路径未添加任何预置点！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Please select a Preset point first!</source>
        <translation>请先选择一个预置点！</translation>
    </message>
</context>
<context>
    <name>PointTable</name>
    <message>
        <location filename="../../src/plan/PointTable.cpp" line="+9"/>
        <source>No.</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Event Type</source>
        <translation>事件类型</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>PoorCtrBar</name>
    <message>
        <location filename="../../src/tvwall/PoorCtrBar.cpp" line="+78"/>
        <location line="+1"/>
        <source>back to Live</source>
        <translation>返回实时预览</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Send</source>
        <translation>停止</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n screen(s)</source>
        <translation>
            <numerusform>%n 个屏幕</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+43"/>
        <source>empty tvwall</source>
        <translation>无电视墙</translation>
    </message>
</context>
<context>
    <name>Popwindow</name>
    <message>
        <location filename="../../src/visitor/Popwindow.cpp" line="+27"/>
        <source>Organization name:</source>
        <translation>组织名称：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name is empty!</source>
        <translation>名称为空!</translation>
    </message>
</context>
<context>
    <name>PreviewEventWidget</name>
    <message>
        <location filename="../../src/event/EventTypeTexts.cpp" line="-75"/>
        <source>Video lost</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video block</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion detect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk full</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk error</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out alarm</source>
        <translation>外部报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ATM detect</source>
        <translation>ATM检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB detect</source>
        <translation>自助银行检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS detect</source>
        <translation>周界检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Face detect</source>
        <translation>人脸检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plate detect</source>
        <translation>车牌检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../../src/event/PreviewEventWidget.cpp" line="+70"/>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Handle</source>
        <translation>处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark</source>
        <translation>标记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
</context>
<context>
    <name>ProFileWidget</name>
    <message>
        <location filename="../../src/visitor/ProFileWidget.cpp" line="+17"/>
        <source>Profile</source>
        <translation>人员库</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Guest</source>
        <translation>人员</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Black</source>
        <translation>黑名单</translation>
    </message>
</context>
<context>
    <name>PtzArrowPad</name>
    <message>
        <location filename="../../src/videogrid/PtzArrowPad.cpp" line="+50"/>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Left Up</source>
        <translation>左上</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Left Down</source>
        <translation>左下</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right Up</source>
        <translation>右上</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right Down</source>
        <translation>右下</translation>
    </message>
</context>
<context>
    <name>PtzOperateWidget</name>
    <message>
        <location filename="../../src/live/PtzOperateWidget.cpp" line="+51"/>
        <source>Aperture</source>
        <translation>光圈</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Focus</source>
        <translation>聚焦</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zoom</source>
        <translation>变倍</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Step: </source>
        <translation>步长：</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>3D Positioning</source>
        <translation>3D定位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mouse Simulation</source>
        <translation>鼠标模拟</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Del preset point</source>
        <translation>删除预置点</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Positioning</source>
        <translation>定位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Locate</source>
        <translation>定位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set preset point</source>
        <translation>设置预置点</translation>
    </message>
    <message>
        <location line="+202"/>
        <location line="+11"/>
        <location line="+5"/>
        <location line="+13"/>
        <location line="+26"/>
        <location line="+20"/>
        <location line="+12"/>
        <location line="+11"/>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-98"/>
        <location line="+55"/>
        <source>The prepoint is empty!</source>
        <translation>预置点为空！</translation>
    </message>
    <message>
        <location line="-52"/>
        <source>Repeat Name</source>
        <translation>名称重复</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The prepoint name is repeat, please input again!</source>
        <translation>预置点名称重复，请重新输入！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The device is offline, the preset point cannot be set!</source>
        <translation>设备离线，无法设置预置点！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No more preset points can be set!</source>
        <translation>无法再设置更多预置点！</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The preset point could not be saved!</source>
        <translation>预置点保存失败！</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>The prepoint can&apos;t be empty, please input again!</source>
        <translation>预置点不能为空，请重新输入！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cruising</source>
        <translation>正在巡航</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The path</source>
        <translation>路径</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>is cruising!</source>
        <translation>正在巡航！</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>There is no preset point named %1!</source>
        <translation>没有名为%1的预置点！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete preset point</source>
        <translation>删除预置点</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete the preset point %1 and the tour steps that use it?</source>
        <translation>删除预置点%1及使用它的巡航步骤吗？</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The preset point could not be deleted!</source>
        <translation>预置点删除失败！</translation>
    </message>
    <message>
        <location filename="../../src/live/PtzRules.cpp" line="+8"/>
        <source>Left up</source>
        <translation>左上</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right up</source>
        <translation>右上</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Centre</source>
        <translation>中心</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Left down</source>
        <translation>左下</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right down</source>
        <translation>右下</translation>
    </message>
</context>
<context>
    <name>PushDetails</name>
    <message>
        <location filename="../../src/planview/PushDetails.cpp" line="+53"/>
        <source>Event Name:</source>
        <translation>事件名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time:</source>
        <translation>时间：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm Channel:</source>
        <translation>报警通道：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event Type:</source>
        <translation>事件类型：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event Description:</source>
        <translation>事件描述：</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Event Details</source>
        <translation>事件详情</translation>
    </message>
</context>
<context>
    <name>PushVideoWindow</name>
    <message>
        <location filename="../../src/planview/PushVideoWindow.cpp" line="+124"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Alarm Linkage</source>
        <translation>报警联动</translation>
    </message>
</context>
<context>
    <name>QueryRecordWidget</name>
    <message>
        <location filename="../../src/playback/QueryRecordWidget.cpp" line="+26"/>
        <location line="+8"/>
        <source>Playback</source>
        <translation>录像回放</translation>
    </message>
</context>
<context>
    <name>RealCtrlBar</name>
    <message>
        <location filename="../../src/videogrid/RealCtrlBar.cpp" line="+74"/>
        <source>Workspace</source>
        <translation>工作区</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Video-wall</source>
        <translation>电视墙</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1cut</source>
        <translation>%1分屏</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Full window</source>
        <translation>充满窗口</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Original size</source>
        <translation>原始比例</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save Viewer</source>
        <translation>保存视图</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Play Video</source>
        <translation>播放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause Play</source>
        <translation>暂停</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fast Forward</source>
        <translation>快进</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>synch play</source>
        <translation>同步回放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accelerate</source>
        <translation>加速</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decelerate</source>
        <translation>减速</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop All</source>
        <translation>全部停止</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Custom cut</source>
        <translation>自定义分屏</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>Stop Polling</source>
        <translation>停止轮巡</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Open Polling</source>
        <translation>开启轮巡</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Quit Fullscreen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fullscreen</source>
        <translation>全屏</translation>
    </message>
</context>
<context>
    <name>RealMonitorWidget</name>
    <message>
        <location filename="../../src/live/RealMonitorWidget.cpp" line="+145"/>
        <source>Monitor</source>
        <translation>实时监控</translation>
    </message>
</context>
<context>
    <name>RealTimeMonitor</name>
    <message>
        <location filename="../../src/videogrid/RealTimeMonitor.cpp" line="+524"/>
        <source>View Plan_</source>
        <translation>视图方案_</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>NULL</source>
        <translation>名称为空</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The view name can&apos;t be empty,
 please input again!</source>
        <translation>视图名称不能为空，
请重新输入！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Repeat Name</source>
        <translation>名称重复</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The view name is repeated,
 please input again!</source>
        <translation>视图名称重复，
请重新输入！</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Empty bind data</source>
        <translation>没有绑定数据</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The planview does not bind any data !</source>
        <translation>该视图没有绑定任何数据！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save Viewer</source>
        <translation>保存视图</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The view plan could not be saved.</source>
        <translation>视图方案无法保存。</translation>
    </message>
</context>
<context>
    <name>RealTimeScreen</name>
    <message>
        <location filename="../../src/videogrid/RealTimeScreen.cpp" line="+74"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+1"/>
        <location line="+395"/>
        <source>Max</source>
        <translation>最大化</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Min</source>
        <translation>还原</translation>
    </message>
    <message>
        <location line="+298"/>
        <source>Main: </source>
        <translation>主码流: </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sub: </source>
        <translation>辅码流: </translation>
    </message>
</context>
<context>
    <name>RealVideoWidget</name>
    <message>
        <location filename="../../src/live/RealVideoWidget.cpp" line="+129"/>
        <source>Alarm</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The key can&apos;t be NULL!</source>
        <translation>搜索关键字不能为空！</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>view</source>
        <translation>视图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>point</source>
        <translation>设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>RefuseAccessWidget</name>
    <message>
        <location filename="../../src/visitor/AccessOperatorWidget.cpp" line="+86"/>
        <source>Refuse Pass</source>
        <translation>拒绝通行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Refuse Reason:</source>
        <translation>拒绝原因:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please enter the refuse reason!</source>
        <translation>请输入拒绝原因！</translation>
    </message>
</context>
<context>
    <name>RegisterIcon</name>
    <message>
        <location filename="../../src/visitor/RegistrationPanels.cpp" line="-147"/>
        <source>Time:</source>
        <translation>时间:</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
</context>
<context>
    <name>ResourceInGroup</name>
    <message>
        <location filename="../../src/resource/ResourceInGroup.cpp" line="+12"/>
        <location line="+27"/>
        <source>resource</source>
        <translation>资源</translation>
    </message>
</context>
<context>
    <name>ResourceManageCtrlBar</name>
    <message>
        <location filename="../../src/resource/ResourceManageCtrlBar.cpp" line="+43"/>
        <source>Device Manage</source>
        <translation>设备管理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Group Manage</source>
        <translation>分组管理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TV Wall</source>
        <translation>电视墙</translation>
    </message>
</context>
<context>
    <name>ResourceManege</name>
    <message>
        <location filename="../../src/resource/ResourceManege.cpp" line="+111"/>
        <source>Resource Management</source>
        <translation>资源管理</translation>
    </message>
</context>
<context>
    <name>RightEventTypeWidget</name>
    <message>
        <location filename="../../src/event/EventSearchRules.cpp" line="+9"/>
        <location line="+20"/>
        <location line="+9"/>
        <location filename="../../src/event/RightEventTypeWidget.cpp" line="+224"/>
        <source>All</source>
        <translation>全选</translation>
    </message>
    <message>
        <location line="-28"/>
        <source>Video block</source>
        <translation>视频遮挡</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video lost</source>
        <translation>视频丢失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motion detect</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out alarm</source>
        <translation>外部报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk full</source>
        <translation>磁盘满</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk error</source>
        <translation>磁盘错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device offline</source>
        <translation>设备离线</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ATM</source>
        <translation>ATM</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSB</source>
        <translation>SSB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>BZS</source>
        <translation>BZS</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FACE</source>
        <translation>人脸</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PLATE</source>
        <translation>车牌</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Unalarm</source>
        <translation>未处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Handled</source>
        <translation>已处理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignored</source>
        <translation>已忽略</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>User login</source>
        <translation>用户登录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>User logout</source>
        <translation>用户注销</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exit app</source>
        <translation>退出程序</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>download</source>
        <translation>下载</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PTZ control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Plan config</source>
        <translation>预案配置</translation>
    </message>
    <message>
        <location filename="../../src/event/RightEventTypeWidget.cpp" line="-17"/>
        <source>Run event</source>
        <translation>运行事件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Oporate event</source>
        <translation>操作事件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+7"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Begin time:</source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End time:</source>
        <translation>结束时间：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event type:</source>
        <translation>事件类型：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Handle type:</source>
        <translation>处理状态：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System:</source>
        <translation>系统：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device:</source>
        <translation>设备：</translation>
    </message>
    <message>
        <location line="+144"/>
        <location line="+4"/>
        <location line="+20"/>
        <location line="+9"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Time is not a valid time!</source>
        <translation>时间无效！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Begin time must less than end time!</source>
        <translation>开始时间必须早于结束时间！</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Select channel,please!</source>
        <translation>请选择通道！</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Select device,please!</source>
        <translation>请选择设备！</translation>
    </message>
</context>
<context>
    <name>RoleAddWidget</name>
    <message>
        <location filename="../../src/admin/RoleAddWidget.cpp" line="+26"/>
        <source>RoleName:</source>
        <translation>角色名称：</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Name can&apos;t be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Name is too long!</source>
        <translation>名称过长！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mark is too long!</source>
        <translation>备注过长！</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+40"/>
        <source>role exists already!</source>
        <translation>角色已存在！</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>Failed to update role!</source>
        <translation>修改角色失败！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Role modied successfully!</source>
        <translation>修改角色成功！</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Failed to add role!</source>
        <translation>添加角色失败！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Succeed to add new role!</source>
        <translation>添加角色成功！</translation>
    </message>
</context>
<context>
    <name>RoleManagerWidget</name>
    <message>
        <location filename="../../src/admin/RoleManagerWidget.cpp" line="+23"/>
        <source>RoleName</source>
        <translation>角色名称</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mark</source>
        <translation>备注</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operate</source>
        <translation>操作</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>AddRole</source>
        <translation>添加角色</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+1"/>
        <source>Add Role</source>
        <translation>添加角色</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Default role can&apos;t be deleted!</source>
        <translation>默认角色不能删除！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Delete this role &quot;%1&quot;,reallly?</source>
        <translation>确定删除角色“%1”吗？</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Succeed to delete this role!</source>
        <translation>删除角色成功！</translation>
    </message>
</context>
<context>
    <name>RotateWidget</name>
    <message>
        <location filename="../../src/emap/RotateWidget.cpp" line="+49"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
</context>
<context>
    <name>SearchBusyOverlay</name>
    <message>
        <location filename="../../src/playback/SearchBusyOverlay.cpp" line="+62"/>
        <source>Searching...</source>
        <translation>正在搜索...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Waiting for the device to end the cancelled search...</source>
        <translation>正在等待设备结束已取消的搜索...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Waiting for the device to end this search after an earlier one...</source>
        <translation>正在等待设备在先前的检索之后结束本次检索...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <location filename="../../src/widgets/SearchButton.cpp" line="+52"/>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Show all</source>
        <translation>显示全部</translation>
    </message>
</context>
<context>
    <name>SearchPanelChecks</name>
    <message>
        <location filename="../../src/playback/SearchPanelChecks.cpp" line="+124"/>
        <source>Card can&apos;t be empty!</source>
        <translation>卡号不能为空！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select view,please!</source>
        <translation>请选择视图！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select channel,please!</source>
        <translation>请选择通道！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Setup time,please!</source>
        <translation>请设置时间！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setup search time,please!</source>
        <translation>请设置搜索时间！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Time is not a valid time!</source>
        <translation>时间无效！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Begin time must less than end time!</source>
        <translation>开始时间必须早于结束时间！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Time between start and stop must less than 10 days!</source>
        <translation>开始与结束时间相隔不能超过10天！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Unsupport great than 36 channels!</source>
        <translation>不支持超过36个通道！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Can not find anny device channel,recheck please!</source>
        <translation>找不到任何设备通道，请重新选择！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Notice Message</source>
        <translation>提示信息</translation>
    </message>
</context>
<context>
    <name>SearchSpanRows</name>
    <message>
        <location filename="../../src/playback/SearchSpanRows.cpp" line="+57"/>
        <location line="+1"/>
        <source>Calendar</source>
        <translation>日历</translation>
    </message>
</context>
<context>
    <name>SelectTimeWidget</name>
    <message>
        <location filename="../../src/plan/SelectTimeWidget.cpp" line="+32"/>
        <source>note:must be 15</source>
        <translation>注：须为15分钟的倍数</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+73"/>
        <source>Period </source>
        <translation>时段 </translation>
    </message>
    <message>
        <location line="-56"/>
        <source>Mon</source>
        <translation>周一</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Tues</source>
        <translation>周二</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Wed</source>
        <translation>周三</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Thur</source>
        <translation>周四</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fri</source>
        <translation>周五</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sat</source>
        <translation>周六</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sun</source>
        <translation>周日</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>,Begin time must less than end time!</source>
        <translation>，开始时间必须早于结束时间！</translation>
    </message>
</context>
<context>
    <name>SettingsRestart</name>
    <message>
        <location filename="../../src/admin/SettingsRestart.cpp" line="+24"/>
        <location line="+8"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>The settings could not be written to config.ini!</source>
        <translation>设置无法写入 config.ini！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Click &quot;Yes&quot; to restart the program and apply the configuration.</source>
        <translation>点击“是”重启程序并应用配置。</translation>
    </message>
</context>
<context>
    <name>SingleCtrlBar</name>
    <message>
        <location filename="../../src/videogrid/SingleCtrlBar.cpp" line="+100"/>
        <source>PTZ</source>
        <translation>云台</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RectZoom</source>
        <translation>区域放大</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Talk</source>
        <translation>对讲</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sound</source>
        <translation>声音</translation>
    </message>
</context>
<context>
    <name>SingleScreen</name>
    <message>
        <location filename="../../src/videogrid/SingleScreen.cpp" line="+423"/>
        <source>No record found!</source>
        <translation>未找到录像！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The device did not answer!</source>
        <translation>设备没有应答！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture failed: the picture was not taken!</source>
        <translation>抓图失败：未能拍下图片！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture failed: the device did not answer!</source>
        <translation>抓图失败：设备没有应答！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recording stopped: its file could not be written!</source>
        <translation>录像已停止：无法写入录像文件！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Incomplete: the search ended before the device&apos;s whole answer!</source>
        <translation>不完整：搜索在设备完整应答之前已结束！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The device is offline!</source>
        <translation>设备不在线！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The connection to the device ended: search again!</source>
        <translation>与设备的连接已断开，请重新搜索！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The device&apos;s answer could not be told from an earlier search&apos;s: what is shown may be incomplete!</source>
        <translation>无法将设备的应答与先前检索的应答区分开：显示的内容可能不完整！</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>May be incomplete!</source>
        <translation>可能不完整！</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>No record!</source>
        <translation>无录像！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No answer!</source>
        <translation>无应答！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Capture failed!</source>
        <translation>抓图失败！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recording stopped!</source>
        <translation>录像已停止！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Incomplete!</source>
        <translation>不完整！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Offline!</source>
        <translation>不在线！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connection ended!</source>
        <translation>连接已断开！</translation>
    </message>
</context>
<context>
    <name>SkinButtonWidget</name>
    <message>
        <location filename="../../src/shell/SkinButtonWidget.cpp" line="+36"/>
        <source>Live Video</source>
        <translation>实时视频</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Function Introduce</source>
        <translation>功能介绍</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Live Video.Alarm Link</source>
        <translation>实时视频、报警联动</translation>
    </message>
</context>
<context>
    <name>SkinChooseWidget</name>
    <message>
        <location filename="../../src/shell/SkinChooseWidget.cpp" line="+35"/>
        <source>default skin 1</source>
        <translation>默认皮肤1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>default skin 2</source>
        <translation>默认皮肤2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>default skin 3</source>
        <translation>默认皮肤3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>default skin 4</source>
        <translation>默认皮肤4</translation>
    </message>
    <message>
        <location line="+125"/>
        <source>select skin</source>
        <translation>选择皮肤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+25"/>
        <source>custom skin %1</source>
        <translation>自定义皮肤%1</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>select a file</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+9"/>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The picture can not be copied into the skin folder!</source>
        <translation>无法将图片复制到皮肤文件夹！</translation>
    </message>
</context>
<context>
    <name>SmallScreen</name>
    <message>
        <location filename="../../src/tvwall/SmallScreen.cpp" line="+71"/>
        <source>Unbound Decoder</source>
        <translation>未绑定解码器</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Geting information</source>
        <translation>正在获取信息</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <location line="+130"/>
        <location line="+12"/>
        <location line="+36"/>
        <location line="+28"/>
        <location line="+9"/>
        <location line="+19"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-104"/>
        <source>Fetching information,please wait operation.</source>
        <translation>正在获取信息，请稍后操作。</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+73"/>
        <source>invalid operator!</source>
        <translation>无效操作！</translation>
    </message>
    <message>
        <location line="-66"/>
        <location line="+12"/>
        <location line="+36"/>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-48"/>
        <location line="+48"/>
        <source>Please bind a decoder first!</source>
        <translation>请先绑定解码器！</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>window is empty!</source>
        <translation>窗口为空！</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>This view plan does not fit the decoder!</source>
        <translation>该视图预案超出解码器的容量！</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Unable operate this window!</source>
        <translation>无法操作此窗口！</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Repeat bind!</source>
        <translation>重复绑定！</translation>
    </message>
</context>
<context>
    <name>SpinBox</name>
    <message>
        <location filename="../../src/widgets/SpinBox.cpp" line="+16"/>
        <source>Time(S)</source>
        <translation>时间（秒）</translation>
    </message>
</context>
<context>
    <name>SplitViewWidget</name>
    <message>
        <location filename="../../src/tvwall/SplitViewWidget.cpp" line="+67"/>
        <location line="+1"/>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Add TvWall</source>
        <translation>添加电视墙</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete the TvWall?</source>
        <translation>确定删除该电视墙？</translation>
    </message>
</context>
<context>
    <name>SwitchButton</name>
    <message>
        <location filename="../../src/widgets/SwitchButton.cpp" line="+14"/>
        <source>Switch</source>
        <translation>切换</translation>
    </message>
</context>
<context>
    <name>SwitchButtonWidget</name>
    <message>
        <location filename="../../src/widgets/SwitchButtonWidget.cpp" line="+28"/>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
</context>
<context>
    <name>SystemSetupTabWidget</name>
    <message>
        <location filename="../../src/admin/SystemSetupTabWidget.cpp" line="+17"/>
        <location line="+25"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+12"/>
        <source>Basic Config</source>
        <translation>基本配置</translation>
    </message>
    <message>
        <location line="-27"/>
        <location line="+7"/>
        <location line="+14"/>
        <location line="+9"/>
        <source>File Config</source>
        <translation>文件配置</translation>
    </message>
</context>
<context>
    <name>TablePagerBar</name>
    <message>
        <location filename="../../src/event/TablePagerBar.cpp" line="+53"/>
        <source>First</source>
        <translation>首页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PrevPage</source>
        <translation>上一页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NextPage</source>
        <translation>下一页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last</source>
        <translation>尾页</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Export Page</source>
        <translation>导出本页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export All</source>
        <translation>全部导出</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>no records</source>
        <translation>没有记录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>page %1 of %2, total %3</source>
        <translation>第 %1 页，共 %2 页，共 %3 条</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Excel Files (*.xlsx)</source>
        <translation>Excel 文件 (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>TextByteLimit</name>
    <message numerus="yes">
        <location filename="../../src/widgets/TextByteLimit.cpp" line="+94"/>
        <source>%n letters</source>
        <translation>
            <numerusform>%n 个字母</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n Chinese characters</source>
        <translation>
            <numerusform>%n 个汉字</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This box is full: it holds at most %1, or %2.</source>
        <translation>此框已满：最多容纳 %1，或 %2。</translation>
    </message>
</context>
<context>
    <name>TitleWidget</name>
    <message>
        <location filename="../../src/shell/TitleWidget.cpp" line="+38"/>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Emap</source>
        <translation>电子地图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monitor1</source>
        <translation>监控1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Monitor2</source>
        <translation>监控2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Monitor3</source>
        <translation>监控3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Monitor4</source>
        <translation>监控4</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>EventCenter</source>
        <translation>事件中心</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Playback</source>
        <translation>录像回放</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>EventHandle</source>
        <translation>事件处理</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PlanConfig</source>
        <translation>预案配置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ResConfig</source>
        <translation>资源配置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vistor</source>
        <translation>访客</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Profile</source>
        <translation>人员档案</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>UserConfig</source>
        <translation>用户配置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>BasicConfig</source>
        <translation>基本配置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>FileConfig</source>
        <translation>文件配置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>change skin</source>
        <translation>换肤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>change user</source>
        <translation>切换用户</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>lock screen</source>
        <translation>锁屏</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+337"/>
        <source>maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <location line="-336"/>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+332"/>
        <location line="+39"/>
        <source>shownormal</source>
        <translation>还原</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+1"/>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>ToolButton</name>
    <message>
        <location filename="../../src/shell/ToolButton.cpp" line="+55"/>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>TvWallCfg</name>
    <message>
        <location filename="../../src/tvwall/TvWallCfg.cpp" line="+38"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Are you sure to cancel?</source>
        <translation>确定要取消吗？</translation>
    </message>
</context>
<context>
    <name>TvWallManage</name>
    <message>
        <location filename="../../src/tvwall/TvWallManage.cpp" line="+176"/>
        <location line="+52"/>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-52"/>
        <location line="+52"/>
        <source>Delete error!</source>
        <translation>删除失败！</translation>
    </message>
    <message>
        <location line="+153"/>
        <location line="+37"/>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-37"/>
        <source>name exist already!</source>
        <translation>名称已存在！</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Save failed!</source>
        <translation>保存失败！</translation>
    </message>
</context>
<context>
    <name>TvWallNavigationWidget</name>
    <message>
        <location filename="../../src/tvwall/TvWallNavigationWidget.cpp" line="+26"/>
        <source>add screen</source>
        <translation>添加屏幕</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>decoding bind</source>
        <translation>解码绑定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>tvwall preview</source>
        <translation>电视墙预览</translation>
    </message>
</context>
<context>
    <name>TvWallSteps</name>
    <message>
        <location filename="../../src/tvwall/TvWallSteps.cpp" line="+73"/>
        <source>Previous</source>
        <translation>上一步</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TvWallWizard</name>
    <message>
        <location filename="../../src/tvwall/TvWallWizard.cpp" line="+54"/>
        <source>tvwall name:</source>
        <translation>电视墙名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Active</source>
        <translation>启用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>note:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+6"/>
        <source>infotmation</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Name is empty!</source>
        <translation>名称为空！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The name or the note is too long!</source>
        <translation>名称或备注过长！</translation>
    </message>
</context>
<context>
    <name>UserAddWidget</name>
    <message>
        <location filename="../../src/admin/UserAddWidget.cpp" line="+53"/>
        <source>Username:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Role:</source>
        <translation>角色：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multiplex</source>
        <translation>复用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unchanged</source>
        <translation>不修改</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Choose Role:</source>
        <translation>选择角色：</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Username can&apos;t be empty!</source>
        <translation>用户名不能为空！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Username is too long!</source>
        <translation>用户名过长！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Password is too long!</source>
        <translation>密码过长！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mark is too long!</source>
        <translation>备注过长！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Password can&apos;t be empty!</source>
        <translation>密码不能为空！</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+59"/>
        <source>user exists already!</source>
        <translation>用户已存在！</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>The system manager keeps the right of user management!</source>
        <translation>系统管理员必须保留用户管理权限！</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Failed to update user!</source>
        <translation>修改用户失败！</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>user modified successfully!</source>
        <translation>修改用户成功！</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Failed to add user, perhaps repeat!</source>
        <translation>添加用户失败，可能重复！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>user added successfully!</source>
        <translation>添加用户成功！</translation>
    </message>
</context>
<context>
    <name>UserManagerTabWidget</name>
    <message>
        <location filename="../../src/admin/UserManagerTabWidget.cpp" line="+49"/>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Role</source>
        <translation>角色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>User Manage</source>
        <translation>用户管理</translation>
    </message>
</context>
<context>
    <name>UserManagerWidget</name>
    <message>
        <location filename="../../src/admin/UserManagerWidget.cpp" line="+24"/>
        <source>UserName</source>
        <translation>用户名</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Role</source>
        <translation>角色</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mark</source>
        <translation>备注</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operate</source>
        <translation>操作</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>AddUser</source>
        <translation>添加用户</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+1"/>
        <source>Add User</source>
        <translation>添加用户</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>online</source>
        <translation>在线</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>System manager can&apos;t delete!</source>
        <translation>系统管理员不能删除！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The logged-in user can&apos;t delete itself!</source>
        <translation>当前登录用户不能删除自己！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>To delete this user &quot;%1&quot;, really?</source>
        <translation>确定删除用户“%1”吗？</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Succeed to delete this user!</source>
        <translation>删除用户成功！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed to delete this user!</source>
        <translation>删除用户失败！</translation>
    </message>
</context>
<context>
    <name>VersionWidget</name>
    <message>
        <location filename="../../src/shell/VersionWidget.cpp" line="+65"/>
        <source>Version Info</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
</context>
<context>
    <name>VideoDisplayWidget</name>
    <message>
        <location filename="../../src/playback/VideoDisplayWidget.cpp" line="+23"/>
        <location line="+1"/>
        <location line="+113"/>
        <location line="+1"/>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>VideoDownloadWidget</name>
    <message>
        <location filename="../../src/playback/VideoDownloadWidget.cpp" line="+75"/>
        <source>downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>downloaded</source>
        <translation>已下载</translation>
    </message>
    <message>
        <location line="+64"/>
        <location line="+198"/>
        <location line="+29"/>
        <source>Video download</source>
        <translation>录像下载</translation>
    </message>
    <message>
        <location line="-203"/>
        <source>user %1 add new download(%2) task!</source>
        <translation>用户 %1 新建下载任务（%2）！</translation>
    </message>
    <message numerus="yes">
        <location line="+71"/>
        <location line="+268"/>
        <source>The device %1 is unavailable: %n downloads were paused. Once it is online, &quot;start all&quot; or a row&apos;s start button starts them again.</source>
        <translation>
            <numerusform>设备 %1 不可用：%n 个下载已暂停。设备上线后，点击“全部开始”或该行的开始按钮即可重新开始。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="-263"/>
        <source>%n downloads of the device %1 are still paused: &quot;start all&quot; or a row&apos;s start button starts them again.</source>
        <translation>
            <numerusform>设备 %1 仍有 %n 个下载暂停：点击“全部开始”或该行的开始按钮即可重新开始。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>The device %1 is online again: %n downloads it paused wait for &quot;start all&quot; or a row&apos;s start button.</source>
        <translation>
            <numerusform>设备 %1 已重新上线：%n 个因其离线而暂停的下载等待点击“全部开始”或该行的开始按钮。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The download %1 could not start: the device did not answer.</source>
        <translation>下载 %1 无法开始：设备没有应答。</translation>
    </message>
    <message numerus="yes">
        <location line="+216"/>
        <source>The connection of the device %1 was changed: %n downloads were paused. &quot;start all&quot; or a row&apos;s start button starts them again.</source>
        <translation>
            <numerusform>设备 %1 的连接已更改：%n 个下载已暂停。点击“全部开始”或该行的开始按钮即可重新开始。</numerusform>
        </translation>
    </message>
    <message>
        <location line="-365"/>
        <source>The span %1 is downloaded already. Delete it from the downloaded list to download it again.</source>
        <translation>时间段 %1 已下载。如需重新下载，请先从已下载列表中删除。</translation>
    </message>
    <message>
        <location line="+197"/>
        <source>The device is offline, the download cannot start!</source>
        <translation>设备不在线，无法开始下载！</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Some devices are offline, their downloads cannot start!</source>
        <translation>部分设备不在线，其下载无法开始！</translation>
    </message>
    <message>
        <location line="+224"/>
        <source>The download %1 could not start.</source>
        <translation>下载 %1 无法开始。</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>The download %1 failed: its file could not be written whole (is the disk full?).</source>
        <translation>下载 %1 失败：其文件未能完整写入（磁盘已满？）。</translation>
    </message>
</context>
<context>
    <name>VideoKeepToWidget</name>
    <message>
        <location filename="../../src/playback/VideoKeepToWidget.cpp" line="+102"/>
        <location line="+1"/>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>clean all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+51"/>
        <source>total %1</source>
        <translation>共 %1 个</translation>
    </message>
    <message>
        <location line="-51"/>
        <source>complete downloaded</source>
        <translation>下载完成</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>File is not a video!</source>
        <translation>文件不是录像！</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+4"/>
        <location line="+17"/>
        <location line="+19"/>
        <location line="+14"/>
        <source>Kept videos</source>
        <translation>另存录像</translation>
    </message>
    <message>
        <location line="-50"/>
        <location line="+17"/>
        <source>File is not exists!</source>
        <translation>文件不存在！</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Delete %1?</source>
        <translation>删除 %1？</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Delete every kept file?</source>
        <translation>删除全部保存的文件？</translation>
    </message>
</context>
<context>
    <name>ViewWidget</name>
    <message>
        <location filename="../../src/videogrid/ViewWidget.cpp" line="+188"/>
        <source>View Plan</source>
        <translation>视图方案</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The view plan could not be changed.</source>
        <translation>视图方案无法修改。</translation>
    </message>
</context>
<context>
    <name>VisitorCaptureWidget</name>
    <message>
        <location filename="../../src/visitor/RegistrationPanels.cpp" line="-86"/>
        <source>Capture:</source>
        <translation>抓拍:</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Time:</source>
        <translation>时间:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source> Type:</source>
        <translation> 类型:</translation>
    </message>
</context>
<context>
    <name>VisitorCtrlBar</name>
    <message>
        <location filename="../../src/visitor/VisitorSystemWidget.cpp" line="+32"/>
        <source>Access registration</source>
        <translation>通行登记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access record</source>
        <translation>通行记录</translation>
    </message>
</context>
<context>
    <name>VisitorLogingQueryWidget</name>
    <message>
        <location filename="../../src/visitor/VisitExport.cpp" line="+46"/>
        <location filename="../../src/visitor/VisitorLogingQueryWidget.cpp" line="+54"/>
        <source>AutoRecog</source>
        <translation>自动识别</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../src/visitor/VisitorLogingQueryWidget.cpp" line="+2"/>
        <source>ManuRecog</source>
        <translation>人工识别</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OutsideVistor</source>
        <translation>外来访客</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RejectPass</source>
        <translation>拒绝通行</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../src/visitor/VisitorLogingQueryWidget.cpp" line="+6"/>
        <source>Blacklist</source>
        <translation>黑名单</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../src/visitor/VisitorLogingQueryWidget.cpp" line="+2"/>
        <source>Door kept shut</source>
        <translation>门未打开</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../src/visitor/VisitorLogingQueryWidget.cpp" line="+2"/>
        <source>Door may not have opened</source>
        <translation>门可能未打开</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <location filename="../../src/visitor/VisitorLogingQueryWidget.cpp" line="-8"/>
        <source>OutsideVisitor</source>
        <translation>外来访客</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RejectVisit</source>
        <translation>拒绝通行</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Record query:</source>
        <translation>记录查询:</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+1"/>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Name:</source>
        <translation>姓名:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start time:</source>
        <translation>开始时间:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop time:</source>
        <translation>结束时间:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No</source>
        <translation>序号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+1"/>
        <source>goto</source>
        <translation>跳转</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>First page</source>
        <translation>首页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Prev page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last page</source>
        <translation>末页</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export all</source>
        <translation>全部导出</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Current page:</source>
        <translation>当前页:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Total pages:</source>
        <translation>总页数:</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save Excel Files (*.xlsx)</source>
        <translation>Excel 文件 (*.xlsx)</translation>
    </message>
    <message>
        <location line="+97"/>
        <source>Notice Title</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Invalid page num!</source>
        <translation>无效的页码!</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Exporting...</source>
        <translation>正在导出...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+2"/>
        <source>Notice Message</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Succeed to export!</source>
        <translation>导出成功!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed to export!</source>
        <translation>导出失败!</translation>
    </message>
</context>
<context>
    <name>VisitorRegisterWidget</name>
    <message>
        <location filename="../../src/visitor/VisitorRegisterWidget.cpp" line="+128"/>
        <source>Go out</source>
        <translation>出</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>No pass,please manually release!</source>
        <translation>未通过,请人工放行!</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No record was found!</source>
        <translation>未找到记录!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>similarity:%%1</source>
        <translation>相似度:%%1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>BLACK!</source>
        <translation>黑名单!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Audit through, please release!</source>
        <translation>审核通过,请放行!</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+83"/>
        <location line="+31"/>
        <location line="+161"/>
        <source>Door may not have opened, please release by hand!</source>
        <translation>门可能未打开，请人工放行！</translation>
    </message>
    <message>
        <location line="-272"/>
        <location line="+273"/>
        <source>Door kept shut, please release by hand!</source>
        <translation>门未打开，请人工放行！</translation>
    </message>
    <message>
        <location line="-214"/>
        <source>The door may not have opened for %1, and the visit stays recorded as a pass: it could not be corrected.</source>
        <translation>门可能未为 %1 打开，而该访问仍记录为通行：无法更正。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>a manual release</source>
        <translation>一次人工放行</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Door may not have opened</source>
        <translation>门可能未打开</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The record of the open door cannot be written to the data folder: should the client end while the door is open, it may stay open.</source>
        <translation>无法将开门记录写入数据文件夹：若客户端在门打开期间结束，门可能保持打开。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A record of open doors could not be read and was set aside as %1: the doors it named may still be open.</source>
        <translation>一份开门记录无法读取，已另存为 %1：其中记录的门可能仍然打开。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>device %1</source>
        <translation>设备 %1</translation>
    </message>
    <message>
        <location line="+52"/>
        <location line="+112"/>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <location line="-35"/>
        <source>The door&apos;s device did not confirm the switch-on: the door may not have opened for %1. The release was recorded as &quot;Door may not have opened&quot;; press Ok again to open it once more.</source>
        <translation>门的设备未确认开门指令：门可能未为 %1 打开。本次放行已记录为“门可能未打开”；请再次按“确定”重新开门。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The door&apos;s device is offline: the door did not open for %1. The release was recorded as &quot;Door kept shut&quot;; press Ok again once the device is back.</source>
        <translation>门禁设备离线：门未为 %1 打开。放行已记录为“门未打开”；设备恢复后请再次点击“确定”。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Let in with the foreign visitor %1 on the operator&apos;s Yes to the blacklist question.</source>
        <translation>操作员对黑名单询问回答“是”后，与外来访客 %1 一同放行。</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>The refusal could not be recorded!</source>
        <translation>拒绝通行未能记录！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The visit of %1 could not be recorded!</source>
        <translation>%1 的来访记录无法保存！</translation>
    </message>
    <message>
        <location line="-204"/>
        <source>The door is driven by the device named &quot;NVR&quot;, and no device has that name.</source>
        <translation>门禁由名为“NVR”的设备控制，但没有设备使用该名称。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>This client switched off the door on output %1 of %2 that a desk of this data folder opened at %3 and did not shut.</source>
        <translation>本客户端已关闭 %2 的输出 %1 所接的门：本数据文件夹的一台前台于 %3 将其打开而未关闭。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This client switched off the door on output %1 of %2 that a desk of this data folder opened and did not shut.</source>
        <translation>本客户端已关闭 %2 的输出 %1 所接的门：本数据文件夹的一台前台将其打开而未关闭。</translation>
    </message>
    <message>
        <location line="+99"/>
        <location line="+7"/>
        <source>The release could not be recorded, so the door was not opened!</source>
        <translation>放行无法记录，门未打开！</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>%1 is on the blacklist. Open the door anyway?</source>
        <translation>%1 在黑名单中。仍要开门吗？</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blacklist</source>
        <translation>黑名单</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>No device can open the door: no device is named &quot;NVR&quot;. The door was not opened and nothing was recorded.</source>
        <translation>没有可开门的设备：没有名为“NVR”的设备。门未打开，也未记录任何内容。</translation>
    </message>
</context>
<context>
    <name>VisitorSystemWidget</name>
    <message>
        <location filename="../../src/visitor/VisitorSystemWidget.cpp" line="+65"/>
        <source>Visitor</source>
        <translation>访客</translation>
    </message>
</context>
<context>
    <name>VolumeSlider</name>
    <message>
        <location filename="../../src/videogrid/VolumeSlider.cpp" line="+10"/>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
</context>
<context>
    <name>WindowCapture</name>
    <message>
        <location filename="../../src/videogrid/WindowCapture.cpp" line="+72"/>
        <source>Capture failed: this window shows no device!</source>
        <translation>抓图失败：该窗口没有设备！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture failed: the capture folder %1 cannot be written!</source>
        <translation>抓图失败：抓图文件夹 %1 无法写入！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture failed: the device is not online!</source>
        <translation>抓图失败：设备不在线！</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
</context>
<context>
    <name>WindowSplitWidget</name>
    <message>
        <location filename="../../src/videogrid/WindowSplitWidget.cpp" line="+25"/>
        <source>%1cut</source>
        <translation>%1分屏</translation>
    </message>
</context>
<context>
    <name>WorkThread</name>
    <message>
        <location filename="../../src/playback/WorkThread.cpp" line="+50"/>
        <source>File Saveas</source>
        <translation>文件另存为</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+22"/>
        <source>Cannot read file %1:
%2.</source>
        <translation>无法读取文件 %1：
%2。</translation>
    </message>
    <message>
        <location line="-16"/>
        <location line="+23"/>
        <location line="+8"/>
        <source>Cannot write file %1:
%2.</source>
        <translation>无法写入文件 %1：
%2。</translation>
    </message>
</context>
<context>
    <name>YHeaderView</name>
    <message>
        <location filename="../../src/widgets/YHeaderView.cpp" line="+60"/>
        <source>Ctrl+A ticks every row, Ctrl+Shift+A clears them.</source>
        <translation>Ctrl+A 勾选全部行，Ctrl+Shift+A 全部取消勾选。</translation>
    </message>
</context>
<context>
    <name>YMessageBox</name>
    <message>
        <location filename="../../src/widgets/YMessageBox.cpp" line="+176"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>YTurnPage</name>
    <message>
        <location filename="../../src/widgets/YTurnPage.cpp" line="+8"/>
        <source>Pre</source>
        <translation>上一页</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next</source>
        <translation>下一页</translation>
    </message>
</context>
<context>
    <name>lockscreen</name>
    <message>
        <location filename="../../src/shell/lockscreen.cpp" line="+99"/>
        <source>The screen is locked, 
 Enter the current user name and password to unlock.</source>
        <translation>屏幕已锁定，
请输入当前用户名和密码解锁。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UserName:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PassWord:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UNLOCK</source>
        <translation>解锁</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>Tip Info</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>user name and/or password are invalid. Please try again.</source>
        <translation>用户名或密码错误，请重试。</translation>
    </message>
</context>
<context>
    <name>rkMoveItem</name>
    <message>
        <location filename="../../src/emap/rkMoveItem.cpp" line="+237"/>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
</context>
</TS>
