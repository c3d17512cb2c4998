# Writes content/scenes/island-2.json and content/terrain/island-2.json (run from the source tree).
# The start points sit on the terrain this same script shapes, so both come from one place.
import json, math
N=97; SIZE=192.0; HY=20.0; OX=-96.0
def hfun(x,z):
    r=math.hypot(x/1.0,z/1.0)
    base=max(0.0,1-(r/86.0)**2)*0.19   # island dome, beach at the rim
    camp=0.09*math.exp(-((x+40)**2+(z+30)**2)/(2*14**2))   # the master's camp on its hill
    village=-0.02*math.exp(-((x)**2+(z-22)**2)/(2*16**2))  # the tribe's village in a hollow
    dock=-0.08*math.exp(-((x-70)**2+(z+10)**2)/(2*12**2))  # the boat base sinks to the water
    return max(0.0,min(1.0,base+camp+village+dock))
H=[[round(hfun(OX+c*2.0,OX+r*2.0),4) for c in range(N)] for r in range(N)]
with open('content/terrain/island-2.json','w') as f:
    f.write('{"columns": %d, "rows": %d, "heights": [\n'%(N,N))
    f.write(',\n'.join(', '.join(str(v) for v in row) for row in H))
    f.write(']}\n')
def height(x,z):
    fx=(x-OX)/2.0; fz=(z-OX)/2.0
    i=min(int(fx),N-2); j=min(int(fz),N-2); u=fx-i; v=fz-j
    h00=H[j][i]; h10=H[j][i+1]; h01=H[j+1][i]; h11=H[j+1][i+1]
    h = h00+u*(h10-h00)+v*(h01-h00) if u+v<=1 else h11+(1-u)*(h01-h11)+(1-v)*(h10-h11)
    return round(h*HY,3)
def P(x,z,up=0.0): return [x, round(height(x,z)+up,3), z]

def text(t): return {"type":"Text","text":t}
def zone(name,x,z,size,comps,children=None,up=1.0):
    o={"name":name,"position":P(x,z,up),"components":[{"type":"BoxCollider","isTrigger":True,"size":size}]+comps}
    if children: o["children"]=children
    return o
def marker(name,x,z,label,icon,active=False):
    return {"name":name,"active":active,"position":P(x,z,1),"components":[{"type":"NavigationMarker","m_Label":label,"m_Icon":icon}]}

starts=[(0,70,180),(0,66,180),(0,30,180),(-4,34,180),(-10,10,300),(-28,-20,90),(56,-6,270),(30,-40,90),(56,-2,270),(20,0,90)]
steps=[]
for s,(x,z,yaw) in enumerate(starts):
    steps.append({"name":"Step%d"%s,"active":False,"children":[{"name":"StartPoint","position":P(x,z),"rotation":[0,yaw,0]}]})
# step 2: the weapon workshop in the village moves the chain to the leather clothes
steps[2]["children"].append(zone("CraftClothZone",-16,30,[6,3,6],[{"type":"levelUpGrade","ItemName":"isLeatherZoneVisited",
  "Message":"Craft leather cloth and wear it, tribe people will take you as one of them","timeDelay":1,"Typeindex":3,
  "levelToUpdate":3,"iconIndex":2,"heading":"Craft Leather cloth","totalComplete":2,
  "objective_1":"wear Leather cloth to look like tribes and meet with master to get maps to go home"},
  {"type":"NavigationMarker","m_Label":"Tribe workshop","m_Icon":2}]))

# step 4: the master's camp on its hill: the warning at the foot of the stair, the camp's rules, the meeting
steps[4]["children"]+= [
  zone("CampWarning",-30,-24,[6,3,6],[{"type":"TriggerHandler","triggerID":0,"ObjectToEnalbe":["/Levels/Step4/CampStair"],
    "ObjectToDisable":["/Levels/Step4/CampWarning/Sign"]}],[{"name":"Sign","components":[{"type":"Renderer","color":[0.9,0.8,0.2,1]}]}]),
  {"name":"CampStair","active":False,"position":P(-32,-27,1),"components":[{"type":"BoxCollider","size":[2,0.3,4]},{"type":"Renderer","color":[0.5,0.35,0.2,1]}]},
  zone("MasterBase",-40,-30,[24,6,20],[{"type":"MasterBaseTriger","HumanMasterBase":["/AIGroup/Master Camp/Master","/AIGroup/Master Camp/Camp Guard"]}]),
  zone("MasterMeet",-40,-32,[4,3,4],[{"type":"TriggerHandler","triggerID":1,"ObjectToEnalbe":["/MasterScene"],"ObjectToDisable":["/Indicators/MasterBase","/Levels/Step4/MasterMeet/Ring"]}],
    [{"name":"Ring","components":[{"type":"Renderer","mesh":"ring","color":[1,0.8,0.2,0.6]}]}])]
# step 5: the boat base and its broken engine
steps[5]["children"].append(zone("BoatBaseZone",64,-10,[8,4,8],[{"type":"TriggerHandler","triggerID":2,"ObjectToEnalbe":["/BoatEngineScene"],"ObjectToDisable":["/Indicators/BoatBase"]}]))
# step 6: the chase: caught in the colony, he runs to his stop point, or off the island by the escape point
steps[6]["children"]+= [
  zone("CatchMechanic",30,-46,[6,3,6],[{"type":"CatchMachanic","machanicAI":"/AIGroup/Mechanic Colony/Mechanic","CutScene_2":"/MechanicChaseScene"}]),
  zone("MechanicStop",44,-30,[3,3,3],[{"type":"MachnicnAITrigger","triggerType":0}]),
  zone("MechanicEscape",60,-60,[3,3,3],[{"type":"MachnicnAITrigger","triggerType":1}])]
# The talk after the chase is the mechanic's own second child: it comes on when he runs off and
# goes where he goes, so the player talks to him where he stops.
mechanic_talk={"name":"Talk","override":True,"components":[{"type":"TriggerHandler","triggerID":3,
  "ObjectToEnalbe":["/MechanicDialogue"],"ObjectToDisable":["/Indicators/Mechanic"]}]}
# step 7: the repair at the dock with the mechanic; step 9: the departure
steps[7]["children"].append(zone("DockRepair",62,-8,[8,4,8],[{"type":"TriggerHandler","triggerID":4,"ObjectToEnalbe":["/BoatEngineScene"],"ObjectToDisable":["/Indicators/Dock"]}]))
steps[9]["children"].append(zone("Departure",68,-10,[8,4,10],[{"type":"TriggerHandler","triggerID":5,"ObjectToEnalbe":["/DepartureScene"],"ObjectToDisable":["/Indicators/BoatHome"]}]))

def staged(name,camPos,lookYaw,children=None,comps=None):
    o={"name":name,"active":False,"components":comps or [],"children":[{"name":"Camera","tag":"WorldCamera","position":camPos,"rotation":[10,lookYaw,0],
        "components":[{"type":"Camera","fieldOfView":60,"farClipPlane":300}]}]+(children or [])}
    return o
def talk(name,story,cut):
    return staged(name,P(40,-34,2),30,[{"name":"Panel","components":[{"type":"Canvas","sortingOrder":60},{"type":"Image","sprite":120},
      {"type":"TalkWithMachanic","txt":"/%s/Panel/Text"%name,"story":story,"textTimer":0.04,
       "machanicAI":"/AIGroup/Mechanic Colony/Mechanic","MachanicPlayerFollow":"/AIGroup/Mechanic Follower","ParentObj":"/%s"%name,"cutSceneId":cut}],
      "children":[{"name":"Text","components":[text("")]}]}])

gm={"type":"ManagerIsland2","Player":"/Player","PLayerCamera":"/Player/LookRoot/WorldCamera",
    "Levels":["/Levels/Step%d"%s for s in range(10)],"StartCameraAnimation":"/OpeningFlight","AIGroup":"/AIGroup",
    "HUDNavigation":"/HUDNavigation","mainCanvas":"/Canvas/HUD/Game","PopUpMessage":"/PopUpCanvas/PopUp","screenFader":"/Fader",
    "ObjectiveHeading":"/Canvas/HUD/Game/Objective/Heading","objectiveCurrentIcon":"/Canvas/HUD/Game/Objective/Icon",
    "objectiveTxt":["/Canvas/HUD/Game/Objective/Line%d"%i for i in (1,2,3)],"objectiveImage":[70,71,72,73,74,75,76,77],
    "ObjectiveCompleted":["/Canvas/HUD/Game/Objective/Done/Done%d"%i for i in range(8)],
    "ObjectiveRemaining":["/Canvas/HUD/Game/Objective/ToDo/ToDo%d"%i for i in range(8)],
    "masterBaseIndicator":"/Indicators/MasterBase","BoatIndicator":"/Indicators/BoatBase",
    "BoatIndicatorGameComplete":"/Indicators/BoatHome","machanicIndicator":"/Indicators/Mechanic",
    "machanicBoatIndicator":"/Indicators/Dock","machanicAI":"/AIGroup/Mechanic Colony/Mechanic",
    "machanicfollower":"/AIGroup/Mechanic Follower"}

def guard(prefab,name,x,z,route,key,other,ship=False,colony=None):
    comps=[{"type":"AI","override":True,"waypointGroup":route} if route else {"type":"AI","override":True,"standWatch":True}]
    rec={"type":"EntityDeathRecord"}
    if key: rec.update({"objName":key,"otherObjName":other,"isOneTimeEnable":True,"isShipAreaGuard":ship})
    comps.append(rec)
    if colony is not None:
        rec.update({"isMasterColonyMember":True,"masterColoneyMemberId":colony})
        # the camp takes a player in the whole leather set for one of its own
        comps.append({"type":"EntityDetection","isHuman":True,"m_DisguiseItems":["Head Equipment/Leather Helmet",
          "Torso Equipment/Leather Chestplate","Legs Equipment/Leather Leggings","Feet Equipment/Leather Boots"]})
    o={"prefab":prefab,"name":name,"position":P(x,z),"components":comps}
    if colony==0: o["tag"]="Master"
    return o
# What the island gives: driftwood on the beach, the tribe's hides drying in the village (the
# leather set takes 11, the bow one more), stones, water and coconuts for the way.
SUPPLIES=[("Driftwood","Wood",10,4,62),("Driftwood 2","Wood",12,-6,58),("Stones","Stone",13,8,56),
 ("Coconuts","Coconut",4,-2,50),("Drying Hides","Leather",8,-18,34),("Drying Hides 2","Leather",6,-12,36),
 ("Water Jar","Water Bottle",3,-14,30),("Coconuts 2","Coconut",4,36,-36),("Water Jar 2","Water Bottle",2,50,-6)]
def supply(name,item,amount,x,z):
    return {"prefab":"item-pickup","name":name,"position":P(x,z,0.3),
      "components":[{"type":"ItemPickup","override":True,"m_ItemName":item,"m_Amount":amount}]}
def route(name,pts):
    return {"name":name,"components":[{"type":"WaypointGroup"}],"children":[{"name":"P%d"%i,"position":P(x,z)} for i,(x,z) in enumerate(pts)]}


def button(label,target,comp,code):
    return {"name":code+"BTN","components":[{"type":"Button","onClick":[{"target":target,"component":comp,"op":"SelectChoice","args":[code]}]},text(label)]}
MASTER_PAGES=[
 ("greeting",["Stop there, stranger. You wear our leather, but not our face.",
   "My guards saw your raft on the reef, and two of them never came home.",
   "I am the master of this island. Why did you climb to my camp?"]),
 ("asked for help",["Leave? The sea brought you here, and the sea keeps what it takes.",
   "My people have lived here longer than any boat has lasted.",
   "You took down my guards and wear our skins. Why should I help you?"]),
 ("arrest",["You give orders to the master, in his own camp?",
   "No stranger speaks to me like that and walks away.",
   "Guards! Take this one down to the pit."]),
 ("the boat",["A boat, then. There is one at the old dock on the east shore.",
   "It belonged to the people who came before you. They never left.",
   "I will show you the way, if you leave my people in peace.",
   "Will you respect our island until you are gone?"]),
 ("the map",["Good. Your words are better than your weapons.",
   "Wait here. I keep the map of the island in my hut, I will bring it."]),
 ("sent away",["Then you are no better than the sea that brought you.",
   "Go down from my camp. Come back when your word is worth something."]),
 ("map handed over",["Here is the map. The dock and the boat base are on the east shore.",
   "That boat has not sailed for many seasons. Its engine may need skilled hands.",
   "Take it and go in peace. Harm none of my people on your way."]),
 ("not now",["Nothing? Nobody climbs my stair for nothing.",
   "Leave my camp, stranger, and think about what you want from me.",
   "When you know it, come back and ask."])]
master_dialogue={"name":"Dialogue","components":[{"type":"Canvas","sortingOrder":60},
  {"type":"TyperWriter","txt":"/MasterScene/Dialogue/Printer/Text","storyStrings":[{"name":n,"story":l} for n,l in MASTER_PAGES],
   "masterAnimator":["/MasterScene/MasterFigure","/MasterScene/MasterFigure"],"Player":"/MasterScene/PlayerFigure",
   "choiceToEnable":["/MasterScene/Dialogue/Answers0","/MasterScene/Dialogue/Answers1","/MasterScene/Dialogue/Answers2"],
   "TextPrinterObj":"/MasterScene/Dialogue/Printer","PlayerMap":"/MasterScene/Map","ParentObjToDisable":"/MasterScene",
   "masterMeetIndicator":"/Levels/Step4/MasterMeet","masterBaseIndicator":"/Indicators/MasterBase","textTimer":0.05}],
  "children":[{"name":"Printer","active":False,"components":[{"type":"Image","sprite":120}],"children":[{"name":"Text","components":[text("")]}]},
   {"name":"Answers0","active":False,"children":[button("I need your help to leave the island","/MasterScene/Dialogue","TyperWriter","A"),
      button("I am looking for a boat","/MasterScene/Dialogue","TyperWriter","B"),button("Nothing, I am leaving","/MasterScene/Dialogue","TyperWriter","C")]},
   {"name":"Answers1","active":False,"children":[button("Because I say so, old man","/MasterScene/Dialogue","TyperWriter","AA"),
      button("I only want to go home","/MasterScene/Dialogue","TyperWriter","AB")]},
   {"name":"Answers2","active":False,"children":[button("I will respect it","/MasterScene/Dialogue","TyperWriter","ABA"),
      button("I promise nothing","/MasterScene/Dialogue","TyperWriter","ABB")]}]}
MECH_PAGES=[("caught",["Stop, stop! Don't hurt me, I am only the tribe's mechanic.",
   "I keep their boats and their old engines running. I am no warrior.",
   "You are not one of them, are you? What do you want from me?"]),
 ("runs",["Your boat? Shouting at me will not fix anything!",
   "Catch me first, if you can!"]),
 ("follows",["The old boat at the dock? I know that engine well.",
   "Take me off this island too, and I will make it run again.",
   "Lead the way to the dock. I will bring my tools."])]

# The closing scene: the repaired boat leaves the dock with the player and the mechanic on board
# and sails out to sea, its camera following; the departure zone fades it out and shows the
# complete panel. The boat is the one at the dock (/World/Boat); the route runs off the terrain,
# on the water line. The player's own body leaves the dock as the boat casts off (its figure is
# aboard), after a scripted walk onto the dock has had time to end.
BOAT=P(70,-10,0.6)
WATER=BOAT[1]
DECK=round(WATER+0.6,3)
def figure(name,x,z,color):
    return {"name":name,"position":[x,round(DECK+0.9,3),z],"scale":[0.7,0.9,0.7],
            "components":[{"type":"Renderer","mesh":"capsule","color":color}]}
SAIL_ROUTE=[(78,-14),(96,-24),(122,-36),(150,-48)]
departure_scene=staged("DepartureScene",[83.4,round(WATER+4,3),-6],-105,[
  figure("Player Figure",BOAT[0],BOAT[2]-0.8,[0.2,0.4,0.8,1]),
  figure("Mechanic Figure",BOAT[0],BOAT[2]-2.2,[0.9,0.5,0.1,1]),
  {"name":"Boat Engine","position":[BOAT[0],round(DECK+0.2,3),BOAT[2]-3.2],"scale":[0.6,0.6,0.5],
   "components":[{"type":"Renderer","color":[0.2,0.2,0.22,1]},
     {"type":"AudioSource","clip":"boat-engine","loop":True,"playOnAwake":True,"spatialBlend":1,"minDistance":3}]},
  {"name":"Route","children":[{"name":"P%d"%i,"position":[x,WATER,z]} for i,(x,z) in enumerate(SAIL_ROUTE)]},
  {"name":"Caption","components":[{"type":"Canvas","sortingOrder":60}],"children":[{"name":"Homeward","components":[
   {"type":"BoatTypeWrite","txt":"/DepartureScene/Caption/Homeward/Text","textTimer":0.05,
    "story":["The engine holds, and the dock falls behind.","With the mechanic at the stern, the boat heads for home."]}],
   "children":[{"name":"Text","components":[text("")]}]}]}],
  [{"type":"BoatSailing","boat":"/World/Boat","route":["/DepartureScene/Route/P%d"%i for i in range(len(SAIL_ROUTE))],
    "goAboard":["/Player"],"riders":["/DepartureScene/Player Figure","/DepartureScene/Mechanic Figure","/DepartureScene/Boat Engine"],
    "followCamera":"/DepartureScene/Camera","speed":5,"acceleration":1,"turnSpeed":40,"castOffDelay":2,"cameraLag":1.5}])
mechanic_dialogue={"name":"MechanicDialogue","active":False,"components":[],"children":[
  {"name":"Camera","tag":"WorldCamera","position":P(40,-34,2),"rotation":[10,30,0],"components":[{"type":"Camera","fieldOfView":60,"farClipPlane":300}]},
  {"name":"Dialogue","components":[{"type":"Canvas","sortingOrder":60},{"type":"MechanicTypeWrite","txt":"/MechanicDialogue/Dialogue/Printer/Text",
   "storyStrings":[{"name":n,"story":l} for n,l in MECH_PAGES],"choiceToEnable":["/MechanicDialogue/Dialogue/Answers"],
   "TextPrinterObj":"/MechanicDialogue/Dialogue/Printer","ParentObjToDisable":"/MechanicDialogue","textTimer":0.05,
   "machanicAI":"/AIGroup/Mechanic Colony/Mechanic","MachanicPlayerFollow":"/AIGroup/Mechanic Follower","machanicBoatIndicator":"/Indicators/Dock"}],
   "children":[{"name":"Printer","active":False,"components":[{"type":"Image","sprite":120}],"children":[{"name":"Text","components":[text("")]}]},
    {"name":"Answers","active":False,"children":[button("Fix my boat, now!","/MechanicDialogue/Dialogue","MechanicTypeWrite","A"),
      button("Help me fix the boat, please","/MechanicDialogue/Dialogue","MechanicTypeWrite","B"),
      button("Attack him","/MechanicDialogue/Dialogue","MechanicTypeWrite","C"),
      button("Offer him a way home too","/MechanicDialogue/Dialogue","MechanicTypeWrite","D")]}]}]}
objects=[
 {"name":"EventSystem","components":[{"type":"EventSystem"}]},
 {"name":"Terrain","position":[OX,0.0,OX],"components":[{"type":"Terrain","heightmap":"island-2","size":[SIZE,HY,SIZE]}]},
 {"name":"ManagerIsland2","components":[gm]},
 {"name":"SceneLoader","components":[{"type":"SceneLoader","Environment":"island-2-environment","assetBundle":"island-2-asset-bundle"}]},
 {"name":"SampleScript","components":[{"type":"SampleScript"}]},
 {"name":"Levels","children":steps},
 {"name":"World","children":[
   {"name":"Village Hut %d"%i,"position":P(x,z,1.5),"components":[{"type":"BoxCollider","size":[4,3,4]},{"type":"Renderer","color":[0.55,0.4,0.25,1]}]}
     for i,(x,z) in enumerate([(-8,16),(10,14),(12,30),(-14,24)])]+[
   {"name":"Master Camp Fence %d"%i,"position":P(x,z,1),"components":[{"type":"BoxCollider","size":[1,2,10]},{"type":"Renderer","color":[0.45,0.3,0.2,1]}]}
     for i,(x,z) in enumerate([(-52,-30),(-28,-30)])]+[
   {"name":"Boat","position":P(70,-10,0.6),"components":[{"type":"BoxCollider","size":[2.5,1.2,6]},{"type":"Renderer","color":[0.9,0.9,0.95,1]}]},
   {"name":"Dock","position":P(62,-8,0.3),"components":[{"type":"BoxCollider","size":[6,0.4,3]},{"type":"Renderer","color":[0.5,0.35,0.2,1]}]},
   {"name":"Supplies","children":[supply(n,item,amount,x,z) for n,item,amount,x,z in SUPPLIES]}]},
 {"name":"Indicators","children":[marker("MasterBase",-40,-30,"Master camp",3),marker("BoatBase",66,-10,"Boat base",4),
   marker("BoatHome",70,-10,"Boat",7),marker("Mechanic",30,-46,"Mechanic",5),marker("Dock",62,-8,"Dock",6)]},
 route("Guard Route A",[(-10,18),(-20,30),(-6,40)]), route("Guard Route B",[(12,18),(22,30),(8,40)]),
 # from his colony to the stop point, where he waits to be caught
 route("Mechanic Route",[(36,-42),(44,-30)]),
 {"name":"AIGroup","children":[
   guard("tribe-guard-bow","Guard A",-10,18,"/Guard Route A","GuardA","GuardB"),
   guard("tribe-guard-spear","Guard B",12,18,"/Guard Route B","GuardB","GuardA"),
   guard("tribe-guard-spear","Ship Area Guard",58,-16,None,"ShipAreaGuard","GuardA",ship=True),
   {"name":"Master Camp","children":[
     guard("tribe-guard-spear","Master",-40,-34,None,None,None,colony=0),
     guard("tribe-guard-bow","Camp Guard",-36,-26,None,None,None,colony=1)]},
   {"name":"Mechanic Colony","children":[{"prefab":"mechanic","name":"Mechanic","active":False,"tag":"Machnic","position":P(30,-50),
     "components":[{"type":"AI","override":True,"waypointGroup":"/Mechanic Route","patrolOnce":True}],"children":[mechanic_talk]}]},
   {"prefab":"mechanic","name":"Mechanic Follower","active":False,"position":P(56,-6),
     "components":[{"type":"AI","override":True,"followPlayer":True}]}]},
 # The hunters' camp up the north-west beach: its hunters are about only while the player is in
 # it, the wave controller sends them after him one at a time, and the pigs the hunters keep stand in
 # their stalls again whenever the camp comes back.
 {"name":"Hunters Camp","components":[{"type":"BoxCollider","isTrigger":True,"size":[24,8,20],"center":P(-45,55,1)},
   {"type":"AITriggerManager","Name":"Hunters Camp"}],"children":[{"name":"Hunters","active":False,"children":[
   {"prefab":"wave-hunter","name":"Hunter 1","position":P(-48,60)},{"prefab":"wave-hunter","name":"Hunter 2","position":P(-40,62)},
   {"name":"Pig Pen","components":[{"type":"CannibalResetter","m_CannibalPrefab":"wild-boar",
     "m_SpawnPoints":["/Hunters Camp/Hunters/Pen/Stall 0","/Hunters Camp/Hunters/Pen/Stall 1"],"m_Container":"/Hunters Camp/Hunters/Pig Pen"}]},
   # the camp's runners charge at a stranger they see, shouting
   {"name":"Runners","position":P(-50,58),"components":[{"type":"AIGroup","m_Prefabs":["tribe-runner"],"m_MaxCount":2,"m_SpawnMode":2,"m_GroupRadius":3}]},
   {"name":"Pen","children":[{"name":"Stall 0","position":P(-53,61),"rotation":[0,150,0]},{"name":"Stall 1","position":P(-51,63),"rotation":[0,60,0]}]}]}]},
 {"name":"Waves","components":[{"type":"WaveController","enemy":["/Hunters Camp/Hunters/Hunter 1","/Hunters Camp/Hunters/Hunter 2"]}]},
 # goats graze the south-west shore, about only when the player comes near
 {"name":"Goat Pasture","position":P(-50,-55),"components":[{"type":"AIDistanceManager","distance":20}],"children":[
   {"name":"Goats","components":[{"type":"AIGroup","m_Prefabs":["wild-deer"],"m_MaxCount":2,"m_SpawnMode":2,"m_GroupRadius":5}]}]},
 # deep water all along the north shore, past the beach
 {"name":"Deep Water","position":[0,1,91],"components":[{"type":"BoxCollider","isTrigger":True,"size":[192,6,10]},
   {"type":"waterDemage","m_DamagePerSecond":[3,5],"bubbleEffact":"/Deep Water/Bubbles","Water":"/Deep Water/Ambience",
    "gurgur":"/Deep Water/Gurgle","underwaterFogColor":[0.1,0.3,0.4,1]}],"children":[
   {"name":"Bubbles","active":False,"components":[{"type":"ParticleSystem","emissionRate":6,"maxParticles":200,"startLifetime":2,"playOnAwake":False}]},
   {"name":"Ambience","components":[{"type":"AudioSource","enabled":False,"loop":True,"playOnAwake":True,"clip":"underwater"}]},
   {"name":"Gurgle","components":[{"type":"AudioSource","enabled":False,"loop":True,"playOnAwake":True,"clip":"gurgle"}]}]},
 # where a revive without a sleeping place puts the player: the landing beach and the village
 {"name":"Spawn Point Beach","tag":"Spawn Point","position":P(2,64)},
 {"name":"Spawn Point Village","tag":"Spawn Point","position":P(20,40)},
 {"name":"OilCans","children":[{"prefab":"item-pickup","name":"Oil Can %d"%i,"position":P(x,z,0.3),
   "components":[{"type":"ItemPickup","override":True,"m_ItemName":"Oil Cans"}]}
   for i,(x,z) in enumerate([(28,-46),(-20,-50),(40,30),(-50,10),(10,-70),(50,50)])]},
 staged("MasterScene",P(-38,-36,2),300,[master_dialogue,
   {"name":"MasterFigure","position":P(-40,-34,1),"components":[{"type":"Renderer","mesh":"capsule","color":[0.6,0.2,0.2,1]},
     {"type":"Animator","enabled":False,"states":[{"name":"Walking","length":23,"tracks":[{"target":"/MasterScene/MasterFigure","position":[[0]+P(-40,-34,1),[23]+P(-44,-38,1)]}]},
       {"name":"StandIdle","length":1}]}]},
   {"name":"PlayerFigure","position":P(-38,-33,1),"components":[{"type":"Animator","states":[{"name":"StandIdle","length":1}]}]},
   {"name":"Map","active":False,"components":[{"type":"Canvas","sortingOrder":61},{"type":"Image","sprite":121}]}]),
 mechanic_dialogue,
 staged("BoatEngineScene",P(66,-14,2),300,[{"name":"Caption","components":[{"type":"Canvas","sortingOrder":60},
   {"type":"BoatTypeWrite","txt":"/BoatEngineScene/Caption/Text","textTimer":0.05,
    "story":["The boat is here, but its motor engine will not start.","Someone who knows engines has to look at it."]}],
   "children":[{"name":"Text","components":[text("")]}]}]),
 departure_scene,
 talk("MechanicChaseScene",["Who are you? You are not one of the tribe!","I fix their boats, I will not fix yours. Catch me if you can!"],1),
 talk("MechanicTalkScene",["All right, all right, you caught me.","Show me the boat, I will get its engine running again."],2),
 {"name":"OpeningFlight","active":False,"tag":"WorldCamera","components":[{"type":"Camera","fieldOfView":60,"farClipPlane":400},
   {"type":"cameraAnimator","island_2":True},{"type":"Animator","defaultState":"Flight","states":[{"name":"Flight","length":10,
   "tracks":[{"target":"/OpeningFlight","position":[[0,50,40,110],[5,30,20,85],[10]+P(0,70,1.7)],"rotation":[[0,25,180,0],[10,0,180,0]]}],
   "events":[{"time":10,"target":"/OpeningFlight","component":"cameraAnimator","op":"OnAnimationComplete"}]}]}]},
 {"prefab":"player","position":P(0,70)},
 {"prefab":"hud"},
 {"name":"Canvas","components":[{"type":"Canvas"}],"children":[{"name":"HUD","children":[
   {"name":"IslandLabel","components":[text("Island 2")]},
   {"name":"HomeBTN","components":[{"type":"Button","onClick":[{"target":"/SampleScript","component":"SampleScript","op":"OnSceneSwitch","args":["main-menu"]}]},text("Home")]},
   {"name":"Game","components":[{"type":"CanvasGroup","alpha":1,"blocksRaycasts":False}],"children":[{"name":"Objective","children":[
     {"name":"Icon","components":[{"type":"Image","sprite":70}]},{"name":"Heading","components":[text("")]},
     {"name":"Line1","components":[text("")]},{"name":"Line2","components":[text("")]},{"name":"Line3","components":[text("")]},
     {"name":"Done","children":[{"name":"Done%d"%i,"active":False,"components":[{"type":"Image","sprite":41}]} for i in range(8)]},
     {"name":"ToDo","children":[{"name":"ToDo%d"%i,"components":[{"type":"Image","sprite":42}]} for i in range(8)]}]}]}]}]},
 {"name":"HUDNavigation","components":[{"type":"Canvas","sortingOrder":5},{"type":"CanvasGroup","alpha":1,"interactable":False,"blocksRaycasts":False},{"type":"NavigationOverlay","m_Player":"/Player"}]},
 {"name":"PopUpCanvas","components":[{"type":"Canvas","sortingOrder":50}],"children":[{"name":"PopUp","active":False,
   "components":[{"type":"CanvasGroup","alpha":1,"blocksRaycasts":True},{"type":"PopUpHandler","MainImage":"/PopUpCanvas/PopUp/Picture","MessageTxt":"/PopUpCanvas/PopUp/Message","ContinueButton":"/PopUpCanvas/PopUp/ContinueBTN","sprite":[110,111,112,113,114,115,116,117]}],
   "children":[{"name":"Picture","components":[{"type":"Image","sprite":110}]},{"name":"Message","components":[text("")]},
     {"name":"ContinueBTN","components":[{"type":"Button","onClick":[{"target":"/PopUpCanvas/PopUp","component":"Object","op":"SwitchOn","args":[False]}]},text("Continue")]}]}]},
 {"name":"Fader","components":[{"type":"Canvas","sortingOrder":100},{"type":"Animator","states":[
   {"name":"FaderBlack","length":1,"fields":[{"target":"/Fader/Cover","component":"CanvasGroup","field":"alpha","keys":[[0,0],[1,1]]}]},
   {"name":"FaderWhite","length":1,"fields":[{"target":"/Fader/Cover","component":"CanvasGroup","field":"alpha","keys":[[0,1],[1,0]]}]}]}],
   "children":[{"name":"Cover","components":[{"type":"Image","color":[0,0,0,1]},{"type":"CanvasGroup","alpha":0,"interactable":False,"blocksRaycasts":False}]}]},
]
scene={"settings":{"navigation":{"agentRadius":0.5,"agentHeight":2.0,"agentClimb":0.4,"agentSlope":45}},"objects":objects}
with open('content/scenes/island-2.json','w') as f: json.dump(scene,f,indent=1); f.write('\n')
